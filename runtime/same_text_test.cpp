#include "runtime/same_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

// Every length up to past the inline words, and a difference at each place.
TEST(SameTextTest, TellsTextsApartByEveryByte) {
  for (size_t length = 0; length <= 80; ++length) {
    const std::string text(length, 'A');
    EXPECT_TRUE(SameText(text, std::string(length, 'A'))) << length;
    EXPECT_FALSE(SameText(text, text + "A")) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string other = text;
      other[at] = 'B';
      EXPECT_FALSE(SameText(text, other)) << length << " at " << at;
    }
  }
}

}  // namespace
}  // namespace rt
