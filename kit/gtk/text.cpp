#include "kit/gtk/text.h"

#include <glib.h>

namespace kit::gtk {

std::string ToUtf8(const std::string& text) {
  // g_convert goes through iconv, whose "CP1256" table maps all 256 bytes.
  gsize written = 0;
  gchar* converted = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", "CP1256",
                               nullptr, &written, nullptr);
  if (converted == nullptr) {
    converted = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    written = std::char_traits<char>::length(converted);
  }
  std::string result(converted, written);
  g_free(converted);
  return result;
}

}  // namespace kit::gtk
