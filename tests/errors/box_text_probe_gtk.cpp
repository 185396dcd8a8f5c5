/*
 * Runs on a GLib timeout every 100 ms on the GTK main loop. Each tick scans the toplevel windows
 * for a mapped message dialog titled "Runtime Error", writes its title, a line feed and its text
 * to the path, and removes the timeout once the file is written.
 */
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "tests/errors/box_text_probe.h"

namespace {

gboolean Probe(gpointer data) {
  const char* path = static_cast<const char*>(data);
  GList* toplevels = gtk_window_list_toplevels();
  bool written = false;
  for (GList* item = toplevels; item != nullptr && !written; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* title = gtk_window_get_title(window);
    if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_mapped(GTK_WIDGET(window)) ||
        title == nullptr || std::strcmp(title, "Runtime Error") != 0) {
      continue;
    }
    gchar* text = nullptr;
    g_object_get(window, "text", &text, nullptr);
    if (FILE* out = std::fopen(path, "wb")) {
      std::fprintf(out, "%s\n%s", title, text != nullptr ? text : "");
      std::fclose(out);
    }
    g_free(text);
    written = true;
  }
  g_list_free(toplevels);
  return written ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

}  // namespace

// The path pointer itself is passed as the callback data, so the caller's string must outlive the
// probe.
void StartBoxTextProbe(const char* path) { g_timeout_add(100, Probe, const_cast<char*>(path)); }
