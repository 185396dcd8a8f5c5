#include "kit/gtk/outer_size.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace kit::gtk {

namespace {

constexpr char kSizing[] = "orb-outer-size";
constexpr char kFrameExtents[] = "_NET_FRAME_EXTENTS";
constexpr char kRequestFrameExtents[] = "_NET_REQUEST_FRAME_EXTENTS";

// How long the window manager is given to tell its frame before the window
// is shown. Window managers answer within a few milliseconds; one that does
// not only costs the resize after the window is shown.
constexpr std::chrono::milliseconds kAnswerLimit{100};

struct Frame {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct Sizing {
  GtkWidget* client_area;
  Size outer;
  bool fixed_size;
  std::optional<Frame> frame;  // set once the client has been sized for it
};

Sizing* SizingOf(GtkWidget* window) {
  return static_cast<Sizing*>(g_object_get_data(G_OBJECT(window), kSizing));
}

// The frame the window manager has set on `window`, if it has set one.
std::optional<Frame> ReadFrame(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(gdk_x11_display_get_xdisplay(display), gdk_x11_window_get_xid(window),
                         gdk_x11_get_xatom_by_name_for_display(display, kFrameExtents), 0, 4, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data);
  std::optional<Frame> frame;
  if (status == Success && type == XA_CARDINAL && format == 32 && count == 4) {
    // Xlib hands 32-bit properties over as longs.
    const long* sides = reinterpret_cast<const long*>(data);
    frame = Frame{static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                  static_cast<int>(sides[2]), static_cast<int>(sides[3])};
  }
  if (data != nullptr) XFree(data);
  return frame;
}

void SetClientSize(GtkWidget* window, const Sizing& sizing, int width, int height) {
  if (sizing.fixed_size) gtk_widget_set_size_request(sizing.client_area, width, height);
  gtk_window_resize(GTK_WINDOW(window), width, height);
}

void Fit(GtkWidget* window, Sizing& sizing, const Frame& frame) {
  sizing.frame = frame;
  SetClientSize(window, sizing, std::max(1, sizing.outer.width - frame.left - frame.right),
                std::max(1, sizing.outer.height - frame.top - frame.bottom));
}

// Asks the window manager for the frame it will draw around the unmapped
// `window` and waits a moment for it to set the answer on the window.
std::optional<Frame> AskFrame(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = gdk_x11_window_get_xid(window);
  request.xclient.message_type =
      gdk_x11_get_xatom_by_name_for_display(display, kRequestFrameExtents);
  request.xclient.format = 32;
  XSendEvent(xdisplay, DefaultRootWindow(xdisplay), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
  for (;;) {
    // Each read is a round trip, so the request is on its way by the first.
    if (std::optional<Frame> frame = ReadFrame(window)) return frame;
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A window manager that tells its frame late, or only once it frames the
// window, gets the window resized when it does.
gboolean OnPropertyChange(GtkWidget* window, GdkEventProperty* event, gpointer) {
  Sizing* sizing = SizingOf(window);
  if (sizing == nullptr || sizing->frame ||
      event->atom != gdk_atom_intern_static_string(kFrameExtents)) {
    return FALSE;
  }
  if (std::optional<Frame> frame = ReadFrame(event->window)) Fit(window, *sizing, *frame);
  return FALSE;
}

}  // namespace

void SetOuterSize(GtkWidget* window, GtkWidget* client_area, Size outer, bool fixed_size) {
  Sizing* sizing = new Sizing{client_area, outer, fixed_size, std::nullopt};
  g_object_set_data_full(G_OBJECT(window), kSizing, sizing,
                         [](gpointer data) { delete static_cast<Sizing*>(data); });
  SetClientSize(window, *sizing, outer.width, outer.height);
  if (!GDK_IS_X11_DISPLAY(gtk_widget_get_display(window))) return;
  gtk_widget_add_events(window, GDK_PROPERTY_CHANGE_MASK);
  g_signal_connect(window, "property-notify-event", G_CALLBACK(OnPropertyChange), nullptr);
  GdkScreen* screen = gtk_widget_get_screen(window);
  if (!gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string(kRequestFrameExtents))) {
    return;
  }
  gtk_widget_realize(window);
  if (std::optional<Frame> frame = AskFrame(gtk_widget_get_window(window))) {
    Fit(window, *sizing, *frame);
  }
}

Size OuterSize(GtkWidget* window) {
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window), &width, &height);
  if (const Sizing* sizing = SizingOf(window); sizing != nullptr && sizing->frame) {
    width += sizing->frame->left + sizing->frame->right;
    height += sizing->frame->top + sizing->frame->bottom;
  }
  return {width, height};
}

}  // namespace kit::gtk
