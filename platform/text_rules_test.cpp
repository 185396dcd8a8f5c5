#include "platform/text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Bytes next to the letters and a code-page letter (Arabic alef in
// Windows-1256) never change case.
constexpr char kNotLetters[] = "@[`{\xc7\xe1";

TEST(TextRules, OnlyAToZChangeCase) {
  EXPECT_EQ(UpperCased(std::string("azAZ09") + kNotLetters), std::string("AZAZ09") + kNotLetters);
  std::string text = "Lrn1.pdf";
  UpperCase(&text);
  EXPECT_EQ(text, "LRN1.PDF");
}

TEST(TextRules, ComparisonsIgnoringCase) {
  const struct {
    const char* a;
    const char* b;
    int order;  // sign of CompareIgnoringCase
    bool starts_with;
  } cases[] = {
      {"software", "SOFTWARE", 0, true},
      {"Soft", "SOFTWARE", -1, false},  // a text before the longer one it begins
      {"SOFTWARE", "soft", 1, true},
      {"a", "B", -1, false},
      {"_", "a", 1, false},        // compared with "A", so after it
      {"\xc7", "z", 1, false},     // unsigned: a code-page byte after z
      {"\xe1", "\xc1", 1, false},  // and never folded onto another byte
      {"", "", 0, true},
      {"x", "", 1, true},
  };
  for (const auto& c : cases) {
    const int order = CompareIgnoringCase(c.a, c.b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithIgnoringCase(c.a, c.b), c.starts_with) << c.a << " / " << c.b;
  }
}

TEST(TextRules, TrimmingTakesSpacesAtTheStartAndBlanksAtTheEnd) {
  EXPECT_EQ(TrimmedView(" \t\r\nA B \t\r\n  "), "A B \t\r\n");  // trailing tab, CR, LF stay
  EXPECT_EQ(TrimmedView(" \v"), "\v");                          // a vertical tab is no blank
  EXPECT_EQ(TrimmedView("   "), "");
  EXPECT_EQ(WithoutLeadingSpace("\n x "), "x ");
  EXPECT_EQ(WithoutTrailingBlanks("\tx \t  "), "\tx \t");
}

}  // namespace
}  // namespace platform
