// The Arabic texts decode from Windows-1256; those the window must show
// word for word read as given.
#include "launcher/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace launcher {
namespace {

// `bytes` from Windows-1256 to UTF-8; "<invalid>" when a byte is not one.
std::string Utf8(const std::string& bytes) {
  iconv_t convert = iconv_open("UTF-8", "CP1256");
  std::string out(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  const bool ok = iconv(convert, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1);
  iconv_close(convert);
  if (!ok) return "<invalid>";
  out.resize(out.size() - to_left);
  return out;
}

TEST(Texts, ReadAsGivenInWindows1256) {
  struct Case {
    const char* bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {kT4, "اغلق النافذة"},
      {kT5, "كتاب Durnavel الجزء الأول"},
      {kT7, "كتاب Durnavel الجزء الثاني"},
      {kT9, "الدرس الثاني"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(c.bytes), c.utf8);
  EXPECT_EQ(std::string(kT4).size(), 12u);
  EXPECT_EQ(std::string(kT5).size(), 25u);
  EXPECT_EQ(std::string(kT7).size(), 26u);
  EXPECT_EQ(std::string(kT9).size(), 12u);
}

TEST(Texts, OwnWordingIsArabicAndNamesTheGenerator) {
  for (const char* text : {kT1, kT2, kT3, kT6, kT8, kT10}) {
    const std::string utf8 = Utf8(text);
    EXPECT_NE(utf8, "<invalid>") << text;
    EXPECT_NE(utf8, std::string(text)) << "no Arabic in " << utf8;
  }
  for (const char* text : {kT1, kT2, kT8}) {
    EXPECT_NE(std::string(text).find("Vantik"), std::string::npos) << Utf8(text);
  }
}

}  // namespace
}  // namespace launcher
