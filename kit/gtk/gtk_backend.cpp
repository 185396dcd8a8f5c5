// The kit on GTK 3. Texts arrive as Windows-1256 bytes and are converted to
// UTF-8 here, where GTK shows them. Font handles are PangoFontDescription*.
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/gtk/text.h"
#include "kit/native.h"

namespace kit {

namespace {

using gtk::ToUtf8;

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

  [[noreturn]] void ExitProcess(int code) override { native::ExitProcess(code); }

  std::string ExeFileName() override { return native::ExeFileName(); }

  // Nothing registers global hot keys on GTK yet, so there is none to release.
  void UnregisterHotKey(Handle, int) override {}

  void DeleteFont(Handle font) override {
    if (font != 0) pango_font_description_free(reinterpret_cast<PangoFontDescription*>(font));
  }

  // Windows and controls are not drawn on GTK yet: every definition is
  // accepted and shows nothing, and the message loop returns at once.
  Handle CreateMainWindow(const WindowSpec&) override { return 0; }
  Handle MakeFont(const FontSpec&) override { return 0; }
  Handle CreateImage(Handle, const ImageSpec&) override { return 0; }
  Handle CreateLabel(Handle, const LabelSpec&, Handle) override { return 0; }
  Handle CreateOwnerButton(Handle, const OwnerButtonSpec&, Handle) override { return 0; }
  Size ScreenSize() override { return {}; }
  Size OuterSize(Handle) override { return {}; }
  void MoveWindow(Handle, int, int) override {}
  void ShowWindow(Handle) override {}
  void RemoveNotifyIcon(Handle) override {}
  void RunMessageLoop() override {}
  void ProcessPendingMessages() override {}
  bool EscapeKeyDown() override { return false; }
  Handle ActiveWindow() override { return 0; }
  int ShellExecuteFile(Handle, const std::string&, const std::string&, const std::string&,
                       const std::string&, int) override {
    return 0;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeNativeBackend() { return std::make_unique<GtkBackend>(); }

}  // namespace kit
