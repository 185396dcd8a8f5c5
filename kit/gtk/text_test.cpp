#include "kit/gtk/text.h"

#include <gtest/gtest.h>

namespace kit::gtk {
namespace {

TEST(ToUtf8Test, ConvertsWindows1256Texts) {
  struct Case {
    std::string cp1256;
    std::string utf8;
  } const cases[] = {
      {"PDF Reader", "PDF Reader"},
      {"", ""},
      // "كتاب" (book): kaf, teh, alef, beh.
      {"\xdf\xca\xc7\xc8", "\xd9\x83\xd8\xaa\xd8\xa7\xd8\xa8"},
      // Bytes where Windows-1256 differs from Latin-1: the Persian peh and
      // the right-to-left mark.
      {"\x81\xfe", "\xd9\xbe\xe2\x80\x8f"},
      // A NUL inside the text survives.
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.cp1256), c.utf8);
}

}  // namespace
}  // namespace kit::gtk
