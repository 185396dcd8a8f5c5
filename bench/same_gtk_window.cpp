// The launcher's like-for-like peer: a plain GTK 3 program that shows what
// the launcher's window shows, written the straightforward way. A GtkFixed
// holds the background picture, two labels styled through CSS and four
// buttons, two of them with pictures, each with its tooltip; the window has
// the tray icon and the animated cursor. It runs in the sample folder and
// reads the same files. The buttons do what the launcher's do.
#include <gtk/gtk.h>

namespace {

// Each selector matches a name that Put gives a widget through gtk_widget_set_name, so a widget's
// name and its rule here must change together; the window rule needs no name.
constexpr char kStyle[] = R"(
window { background-color: rgb(255, 255, 255); }
#lbl1 { background-color: rgb(210, 210, 0); color: rgb(255, 0, 255); font: bold 26pt Arial; }
#lbl2 { background-color: rgb(236, 233, 216); color: rgb(128, 0, 255);
        font: bold 20pt "Courier New"; }
#btn1 { font: 9pt Arial; }
#btn2 { font: 16pt Arial; color: rgb(0, 0, 255); }
#btn3 { font: 16pt Arial; }
#btn4 { font: 14pt Arial; }
)";

// Registers the sheet for the default screen at application priority, so it applies to every
// widget and wins over the theme; it needs gtk_init to have run, as main ensures.
void Style() {
  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, kStyle, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen holds its own reference to the provider, so dropping ours keeps the style in force.
  g_object_unref(style);
}

// Places a widget at a fixed pixel position inside the GtkFixed. The size is only a request, so a
// widget whose content needs more can grow past it. A null tooltip leaves the widget without one,
// as with the reader button.
void Put(GtkWidget* fixed, GtkWidget* widget, const char* name, int x, int y, int width, int height,
         const char* tooltip) {
  gtk_widget_set_name(widget, name);
  gtk_widget_set_size_request(widget, width, height);
  if (tooltip != nullptr) gtk_widget_set_tooltip_text(widget, tooltip);
  gtk_fixed_put(GTK_FIXED(fixed), widget, x, y);
}

void PutLabel(GtkWidget* fixed, const char* name, int x, int y, int width, int height,
              const char* text, const char* tooltip) {
  GtkWidget* label = gtk_label_new(text);
  // Both alignments at 0 pin the text to the label's top-left corner, and wrapping keeps long text
  // within the requested width instead of widening the label.
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_yalign(GTK_LABEL(label), 0);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  Put(fixed, label, name, x, y, width, height, tooltip);
}

// Turns the path, relative to the working directory, into a URI and asks the desktop's default
// handler to open it over the button's window; errors are discarded, so a missing file shows
// nothing.
void Open(GtkButton* button, gpointer file) {
  GFile* document = g_file_new_for_path(static_cast<const char*>(file));
  gchar* uri = g_file_get_uri(document);
  gtk_show_uri_on_window(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(button))), uri,
                         GDK_CURRENT_TIME, nullptr);
  g_free(uri);
  g_object_unref(document);
}

// A path containing a slash runs relative to the working directory; nothing waits on the child,
// and a failure to start is ignored.
void Start(GtkButton*, gpointer program) {
  gchar* argv[] = {static_cast<gchar*>(program), nullptr};
  g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
}

// A button with a caption and, when `picture` names a readable file, that
// picture with its first pixel's colour made transparent.
GtkWidget* NewButton(const char* caption, const char* picture, GtkPositionType side) {
  GtkWidget* button = caption != nullptr ? gtk_button_new_with_label(caption) : gtk_button_new();
  // A picture that fails to load gives null, and the button keeps only its caption.
  GdkPixbuf* loaded = picture != nullptr ? gdk_pixbuf_new_from_file(picture, nullptr) : nullptr;
  if (loaded != nullptr) {
    // The first three bytes are the top-left pixel's red, green and blue; add_alpha with TRUE
    // makes every pixel of exactly that colour transparent.
    const guchar* first = gdk_pixbuf_read_pixels(loaded);
    GdkPixbuf* keyed = gdk_pixbuf_add_alpha(loaded, TRUE, first[0], first[1], first[2]);
    gtk_button_set_image(GTK_BUTTON(button), gtk_image_new_from_pixbuf(keyed));
    gtk_button_set_image_position(GTK_BUTTON(button), side);
    gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
    // The image widget holds its own reference to the keyed pixbuf, so both pixbufs can be
    // released here.
    g_object_unref(keyed);
    g_object_unref(loaded);
  }
  return button;
}

// The animated cursor: each frame of the file in turn, for its delay.
struct Cursor {
  GtkWidget* window;
  GdkPixbufAnimationIter* frames;
};

// Builds a cursor from the current frame, hotspot at its top-left, and schedules itself once for
// that frame's delay, returning G_SOURCE_REMOVE so each timeout fires only once; a delay of -1, as
// for a still picture, ends the chain.
gboolean NextFrame(gpointer data) {
  Cursor* cursor = static_cast<Cursor*>(data);
  gdk_pixbuf_animation_iter_advance(cursor->frames, nullptr);
  GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(cursor->frames);
  GdkCursor* shown =
      gdk_cursor_new_from_pixbuf(gtk_widget_get_display(cursor->window), frame, 0, 0);
  gdk_window_set_cursor(gtk_widget_get_window(cursor->window), shown);
  g_object_unref(shown);
  const int delay = gdk_pixbuf_animation_iter_get_delay_time(cursor->frames);
  if (delay > 0) g_timeout_add(static_cast<guint>(delay), NextFrame, cursor);
  return G_SOURCE_REMOVE;
}

// Runs on the window's realize signal, because gtk_widget_get_window has a GdkWindow to give only
// after realization.
void AnimateCursor(GtkWidget* window, gpointer file) {
  GdkPixbufAnimation* animation =
      gdk_pixbuf_animation_new_from_file(static_cast<const char*>(file), nullptr);
  if (animation == nullptr) return;
  NextFrame(new Cursor{window, gdk_pixbuf_animation_get_iter(animation, nullptr)});
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  Style();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "ORBENTA");
  gtk_window_set_default_size(GTK_WINDOW(window), 499, 398);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The cursor path is relative, so the program must run in the sample folder.
  g_signal_connect(window, "realize", G_CALLBACK(AnimateCursor), const_cast<char*>("CUR/wrl.ani"));

  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  // Scaled to 519 by 377 without keeping proportions and placed at -28, -14, the picture overhangs
  // the window's top-left edge.
  GdkPixbuf* picture = gdk_pixbuf_new_from_file_at_scale("back/wr.jpg", 519, 377, FALSE, nullptr);
  if (picture != nullptr) {
    gtk_fixed_put(GTK_FIXED(fixed), gtk_image_new_from_pixbuf(picture), -28, -14);
    g_object_unref(picture);
  }
  PutLabel(fixed, "lbl1", 48, 51, 350, 45, "سلسلة تعليم Vantik", "إعداد وبرمجة: صانع Orbenta");

  GtkWidget* close = NewButton(nullptr, "close.BMP", GTK_POS_TOP);
  // The swapped connection passes the window, not the button, to gtk_widget_destroy; the window's
  // destroy handler then ends the main loop.
  g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_widget_destroy), window);
  Put(fixed, close, "btn1", 427, 306, 57, 49, "اغلق النافذة");
  GtkWidget* book1 = NewButton("كتاب Durnavel الجزء الأول", nullptr, GTK_POS_LEFT);
  g_signal_connect(book1, "clicked", G_CALLBACK(Open), const_cast<char*>("lrnbooks/lrn1.pdf"));
  Put(fixed, book1, "btn2", 80, 192, 274, 38, "كتاب Durnavel (من تأليف الأستاذ المؤلف)");
  GtkWidget* book2 = NewButton("كتاب Durnavel الجزء الثاني", nullptr, GTK_POS_LEFT);
  g_signal_connect(book2, "clicked", G_CALLBACK(Open), const_cast<char*>("lrnbooks/lrn2.pdf"));
  Put(fixed, book2, "btn3", 80, 259, 272, 42,
      "كتاب Durnavel لتعلم Vantik - الجزء الثاني - تأليف الأستاذ المؤلف");
  GtkWidget* reader = NewButton("PDF Reader", "pellow/pel.BMP", GTK_POS_LEFT);
  g_signal_connect(reader, "clicked", G_CALLBACK(Start), const_cast<char*>("pellow/pellow.exe"));
  Put(fixed, reader, "btn4", 1, 316, 143, 37, nullptr);

  PutLabel(fixed, "lbl2", 116, 117, 213, 37, "الدرس الثاني", "مع الشكر والتقدير للأستاذ المؤلف");

  // The macros silence the deprecation warnings that GtkStatusIcon raises in GTK 3.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkStatusIcon* tray = gtk_status_icon_new_from_file("icon/wrl.ico");
  gtk_status_icon_set_tooltip_text(tray, "مرحبا بكم في عالم Vantik للبرمجة المرئية - المؤلف");
  G_GNUC_END_IGNORE_DEPRECATIONS

  gtk_widget_show_all(window);
  // Returns only after the window is destroyed, so the tray icon stays for the window's whole
  // life.
  gtk_main();
  g_object_unref(tray);
  return 0;
}
