// Shows one GTK window and exits 0 once the X server has mapped it; exits 1
// when no display can be opened or the window is not mapped within 10 s.
#include <gtk/gtk.h>

#include <cstdio>

namespace {

int exit_code = 1;

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
  exit_code = 0;
  gtk_main_quit();
  return FALSE;
}

gboolean OnTimeout(gpointer) {
  std::fprintf(stderr, "gtk_smoke: the window was not mapped within 10 s\n");
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "gtk_smoke: cannot open the display; is DISPLAY set?\n");
    return 1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 499, 398);
  g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
  g_timeout_add_seconds(10, OnTimeout, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return exit_code;
}
