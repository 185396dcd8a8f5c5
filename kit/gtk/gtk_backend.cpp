// The kit on GTK 3. Texts arrive as Windows-1256 bytes and are converted to
// UTF-8 here, where GTK shows them.
//
// Handles: a window is its GtkWindow*, a label or owner-drawn button its
// GtkWidget*, a picture the Picture record below, a font its
// PangoFontDescription*. Each window's client area is a GtkFixed that paints
// the window's background and pictures under its controls (client_area.h).
#include <gtk/gtk.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/events.h"
#include "kit/gtk/animated_cursor.h"
#include "kit/gtk/client_area.h"
#include "kit/gtk/escape_key.h"
#include "kit/gtk/execute.h"
#include "kit/gtk/label.h"
#include "kit/gtk/look.h"
#include "kit/gtk/outer_size.h"
#include "kit/gtk/owner_button.h"
#include "kit/gtk/picture.h"
#include "kit/gtk/text.h"
#include "kit/gtk/tray_icon.h"
#include "platform/this_process.h"

namespace kit {

namespace {

using gtk::ToUtf8;

// What ShellExecute returns: above 32 when it started something, else the
// reason (file not found, no association).
constexpr int kShellStarted = 42;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

constexpr gtk::Rgb kWindowBackground{255, 255, 255};

gtk::Rgb ToRgb(const Color& colour) { return {colour.red, colour.green, colour.blue}; }

template <typename T>
Handle ToHandle(T* object) {
  return reinterpret_cast<Handle>(object);
}

GtkWidget* WidgetOf(Handle handle) { return reinterpret_cast<GtkWidget*>(handle); }

const PangoFontDescription* FontOf(Handle font) {
  return reinterpret_cast<const PangoFontDescription*>(font);
}

GtkWindow* ActiveToplevel() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    if (gtk_window_is_active(window)) active = window;
  }
  g_list_free(toplevels);
  return active;
}

// The close box, the window menu's Close and Alt+F4 all arrive here; the
// kit decides, and ends the process when the window is to close.
gboolean OnDeleteEvent(GtkWidget* window, GdkEvent*, gpointer) {
  OnCloseRequest(ToHandle(window));
  return TRUE;  // the window stays unless the kit ended the process
}

void OnClicked(GtkButton* button, gpointer) { OnCommand(ToHandle(button)); }

// The window manager is told which functions to offer through the Motif
// hints: a window without a maximize box asks for none. Some managers
// (Openbox among them) keep maximizing for every resizable window.
void OfferFunctions(GtkWidget* window, gpointer data) {
  const WindowSpec& spec = *static_cast<const WindowSpec*>(data);
  int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  if (spec.sizable) functions |= GDK_FUNC_RESIZE;
  if (spec.minimize_box) functions |= GDK_FUNC_MINIMIZE;
  if (spec.maximize_box) functions |= GDK_FUNC_MAXIMIZE;
  gdk_window_set_functions(gtk_widget_get_window(window), static_cast<GdkWMFunction>(functions));
}

class GtkBackend : public Backend {
 public:
  void ShowStopBox(const std::string& text, const std::string& title) override {
    if (!gtk_init_check(nullptr, nullptr)) {
      // No display: the text would be lost with the process, so it goes to
      // standard error instead.
      std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
      return;
    }
    GtkWidget* box = gtk_message_dialog_new(ActiveToplevel(), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), ToUtf8(title).c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) gtk_main_iteration();
  }

  [[noreturn]] void ExitProcess(int code) override { platform::ExitProcess(code); }

  std::string ExeFileName() override { return platform::ExeFileName(); }

  // Nothing registers global hot keys on GTK, so there is none to release.
  void UnregisterHotKey(Handle, int) override {}

  void DeleteFont(Handle font) override {
    if (font != 0) pango_font_description_free(reinterpret_cast<PangoFontDescription*>(font));
  }

  Handle CreateMainWindow(const WindowSpec& spec) override {
    RequireDisplay();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), ToUtf8(spec.caption).c_str());
    gtk_window_move(GTK_WINDOW(window), spec.x, spec.y);
    gtk_window_set_decorated(GTK_WINDOW(window), spec.title_bar);
    gtk_window_set_keep_above(GTK_WINDOW(window), spec.topmost);
    const Size outer{spec.width, spec.height};
    GtkWidget* client_area =
        gtk::NewClientArea(spec.background ? ToRgb(*spec.background) : kWindowBackground,
                           gtk::WindowsClientSize(outer, spec.title_bar, spec.sizable));
    // A fixed window keeps the size it was given, not its controls' extent.
    if (!spec.sizable) gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_container_add(GTK_CONTAINER(window), client_area);
    SetIcon(window, spec.icon);

    auto kept = std::make_unique<Window>();
    kept->spec = spec;
    kept->client_area = client_area;
    if (!spec.notify_icon.empty()) {
      kept->tray = std::make_unique<gtk::TrayIcon>(spec.notify_icon, ToUtf8(spec.notify_tooltip));
    }
    g_signal_connect(window, "realize", G_CALLBACK(OfferFunctions), &kept->spec);
    g_signal_connect(window, "delete-event", G_CALLBACK(OnDeleteEvent), nullptr);
    gtk::TrackEscapeKey(window);
    if (!spec.cursor.empty()) gtk::AttachAnimatedCursor(window, spec.cursor);
    // Last: it may realise the window, which runs the handlers above.
    gtk::SetOuterSize(window, client_area, outer, !spec.sizable);
    windows_[ToHandle(window)] = std::move(kept);
    return ToHandle(window);
  }

  Handle MakeFont(const FontSpec& font) override {
    PangoFontDescription* made = gtk::NewFont(font.name, font.size, font.bold);
    if (font.italic) pango_font_description_set_style(made, PANGO_STYLE_ITALIC);
    return ToHandle(made);
  }

  Handle CreateImage(Handle window, const ImageSpec& spec) override {
    Window* kept = Find(window);
    if (kept == nullptr) return 0;
    // Stretched once to the size it is drawn at in the client area the
    // window asks for, so that painting it is a plain copy.
    const Size size{spec.width, spec.height};
    Size client;
    gtk_window_get_size(GTK_WINDOW(WidgetOf(window)), &client.width, &client.height);
    const Size drawn = gtk::DrawnSize(kept->client_area, spec.x, spec.y, size, client);
    GdkPixbuf* picture =
        gtk::LoadStretchedPicture(spec.file, drawn.width, drawn.height, gtk::kButtonFace);
    if (picture != nullptr) {
      gtk::AddPicture(kept->client_area, picture, spec.x, spec.y, size);
      g_object_unref(picture);
    }
    // A picture has no widget of its own; its handle is a record of it, so
    // that an empty picture control is a control all the same.
    kept->pictures.push_back(std::make_unique<ImageSpec>(spec));
    return ToHandle(kept->pictures.back().get());
  }

  Handle CreateLabel(Handle window, const LabelSpec& spec, Handle font) override {
    gtk::LabelLook look;
    look.text = ToUtf8(spec.text);
    look.font = FontOf(font);
    if (spec.background) look.background = ToRgb(*spec.background);
    if (spec.foreground) look.foreground = ToRgb(*spec.foreground);
    return Place(window, gtk::NewLabel(look), spec.x, spec.y, spec.width, spec.height,
                 spec.tooltip);
  }

  Handle CreateOwnerButton(Handle window, const OwnerButtonSpec& spec, Handle font) override {
    gtk::ButtonLook look;
    look.caption = ToUtf8(spec.caption);
    look.font = FontOf(font);
    if (spec.foreground) look.foreground = ToRgb(*spec.foreground);
    look.picture = spec.picture.empty() ? nullptr : gtk::LoadButtonPicture(spec.picture);
    look.place = spec.placement == PicturePlacement::kAbove ? gtk::PicturePlace::kAbove
                                                            : gtk::PicturePlace::kBeside;
    GtkWidget* button = gtk::NewOwnerButton(look);
    if (look.picture != nullptr) g_object_unref(look.picture);
    g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), nullptr);
    return Place(window, button, spec.x, spec.y, spec.width, spec.height, spec.tooltip);
  }

  Size ScreenSize() override {
    RequireDisplay();
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return {};
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return {area.width, area.height};
  }

  Size OuterSize(Handle window) override {
    return Find(window) != nullptr ? gtk::OuterSize(WidgetOf(window)) : Size{};
  }

  void MoveWindow(Handle window, int x, int y) override {
    if (Find(window) != nullptr) gtk_window_move(GTK_WINDOW(WidgetOf(window)), x, y);
  }

  void ShowWindow(Handle window) override {
    if (Find(window) == nullptr) return;
    gtk_widget_show_all(WidgetOf(window));
    gtk_window_present(GTK_WINDOW(WidgetOf(window)));
  }

  void RemoveNotifyIcon(Handle window) override {
    if (Window* kept = Find(window)) kept->tray.reset();
  }

  void RunMessageLoop() override {
    if (!gtk_init_check(nullptr, nullptr)) return;
    gtk_main();
  }

  void ProcessPendingMessages() override {
    if (!gtk_init_check(nullptr, nullptr)) return;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

  bool EscapeKeyDown() override {
    for (const auto& [handle, kept] : windows_) {
      if (gtk::EscapeHeld(WidgetOf(handle))) return true;
    }
    return false;
  }

  Handle ActiveWindow() override {
    for (const auto& [handle, kept] : windows_) {
      if (gtk_window_is_active(GTK_WINDOW(WidgetOf(handle)))) return handle;
    }
    return 0;
  }

  // The verb and the show command have no meaning on this desktop: the
  // default handler opens the file as it sees fit.
  int ShellExecuteFile(Handle, const std::string&, const std::string& file,
                       const std::string& parameters, const std::string& folder, int) override {
    switch (gtk::OpenFile(file, folder, parameters)) {
      case gtk::Opened::kStartedProgram:
      case gtk::Opened::kDefaultHandler:
        return kShellStarted;
      case gtk::Opened::kNotFound:
        return kShellFileNotFound;
      case gtk::Opened::kFailed:
        break;
    }
    return kShellNoAssociation;
  }

 private:
  struct Window {
    WindowSpec spec;
    GtkWidget* client_area = nullptr;
    std::unique_ptr<gtk::TrayIcon> tray;
    std::vector<std::unique_ptr<ImageSpec>> pictures;
  };

  // Windows need a display; without one the program cannot do its work, so
  // it says so and ends.
  static void RequireDisplay() {
    if (gtk_init_check(nullptr, nullptr)) return;
    std::fprintf(stderr,
                 "Orbenta: cannot open the display. Run it on a desktop, or set DISPLAY to a "
                 "running X server.\n");
    platform::ExitProcess(1);
  }

  // The class icon: a picture file of that name. A window without one shows
  // the window manager's icon for programs; naming a themed icon instead
  // would load the whole icon theme, which costs more than the rest of the
  // window's start.
  static void SetIcon(GtkWidget* window, const std::string& icon) {
    GdkPixbuf* picture = icon.empty() ? nullptr : gdk_pixbuf_new_from_file(icon.c_str(), nullptr);
    if (picture == nullptr) return;
    gtk_window_set_icon(GTK_WINDOW(window), picture);
    g_object_unref(picture);
  }

  Window* Find(Handle window) {
    auto found = windows_.find(window);
    return found != windows_.end() ? found->second.get() : nullptr;
  }

  // Puts `control` in the client area of `window` at `x`, `y`, `width` by
  // `height`, with its tooltip; an empty tooltip shows nothing.
  Handle Place(Handle window, GtkWidget* control, int x, int y, int width, int height,
               const std::optional<std::string>& tooltip) {
    Window* kept = Find(window);
    if (kept == nullptr) {
      g_object_ref_sink(control);
      g_object_unref(control);
      return 0;
    }
    gtk_widget_set_size_request(control, width, height);
    if (tooltip && !tooltip->empty())
      gtk_widget_set_tooltip_text(control, ToUtf8(*tooltip).c_str());
    gtk_fixed_put(GTK_FIXED(kept->client_area), control, x, y);
    return ToHandle(control);
  }

  std::map<Handle, std::unique_ptr<Window>> windows_;
};

}  // namespace

std::unique_ptr<Backend> MakeNativeBackend() { return std::make_unique<GtkBackend>(); }

}  // namespace kit
