// Stands in for the PDF reader in the sample folder: a small window that says
// it is a stand-in, and prints the same to standard output for tests.
#include <gtk/gtk.h>

#include <cstdio>

namespace {
constexpr char kText[] = "PDF reader stand-in: the sample folder ships no real reader.";
}  // namespace

int main(int argc, char** argv) {
  std::printf("%s\n", kText);
  std::fflush(stdout);
  if (!gtk_init_check(&argc, &argv)) return 0;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "PDF Reader");
  gtk_window_set_default_size(GTK_WINDOW(window), 360, 120);
  gtk_container_add(GTK_CONTAINER(window), gtk_label_new(kText));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
