/*
 * Shows a modal GTK dialog for a text, caption and flags word. The flags' low four bits choose
 * Yes/No or OK buttons and the next four bits choose the icon type; both texts are turned into
 * UTF-8 first. Returns 0 when GTK cannot start, otherwise kIdOk for an OK box, or kIdYes or kIdNo
 * from the response.
 */
#include <gtk/gtk.h>

#include "platform/message_box.h"
#include "platform/message_box_native.h"

namespace platform {
namespace {

constexpr uint32_t kButtonsMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconAsterisk = 0x40;

// Texts are ANSI (Windows-1252) bytes; GTK wants UTF-8.
std::string ToUtf8(const std::string& ansi) {
  // Text that is already valid UTF-8, ASCII included, is returned unchanged. Bytes that cannot be
  // converted become "?", and if the conversion fails the input is returned as it is.
  if (g_utf8_validate(ansi.data(), static_cast<gssize>(ansi.size()), nullptr)) return ansi;
  gchar* converted = g_convert_with_fallback(ansi.data(), static_cast<gssize>(ansi.size()), "UTF-8",
                                             "WINDOWS-1252", "?", nullptr, nullptr, nullptr);
  if (converted == nullptr) return ansi;
  std::string utf8 = converted;
  g_free(converted);
  return utf8;
}

GtkMessageType MessageType(uint32_t flags) {
  switch (flags & kIconMask) {
    case kMbIconStop:
      return GTK_MESSAGE_ERROR;
    case kIconQuestion:
      return GTK_MESSAGE_QUESTION;
    case kMbIconExclamation:
      return GTK_MESSAGE_WARNING;
    case kIconAsterisk:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

}  // namespace

int ShowNativeMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  if (!gtk_init_check(nullptr, nullptr)) return 0;
  const bool yes_no = (flags & kButtonsMask) == kMbYesNo;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(flags),
                                             yes_no ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
                                             ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), yes_no ? GTK_RESPONSE_YES : GTK_RESPONSE_OK);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  // An OK box gives kIdOk however it was closed.
  if (!yes_no) return kIdOk;
  return response == GTK_RESPONSE_YES ? kIdYes : kIdNo;
}

}  // namespace platform
