/*
 * Pins the path helpers' edge cases: the exact 259-character limit, either separator kind, and
 * case folding limited to ASCII letters.
 */
#include "uninstall/paths.h"

#include <gtest/gtest.h>

namespace uninstall {
namespace {

TEST(JoinPathTest, HoldsUpTo259CharactersAndRefusesLonger) {
  const std::string folder(250, 'a');
  // 250 + 9 = 259 characters is the longest join held; one character more is refused.
  EXPECT_EQ(JoinPath(folder, "123456789"), folder + "123456789");
  EXPECT_EQ(JoinPath(folder, "1234567890"), std::nullopt);
  EXPECT_EQ(JoinPath("C:\\Reader\\", "Vellumex.exe"), "C:\\Reader\\Vellumex.exe");
}

TEST(FolderOfTest, KeepsTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(FolderOf("C:\\Program Files\\Uninstall.exe"), "C:\\Program Files\\");
  EXPECT_EQ(FolderOf("/tmp/a\\b/pel1A.exe"), "/tmp/a\\b/");
  // No separator gives the empty folder.
  EXPECT_EQ(FolderOf("Uninstall.exe"), "");
}

TEST(EqualIgnoringCaseTest, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(EqualIgnoringCase("C:\\WINDOWS\\TEMP\\", "c:\\windows\\Temp\\"));
  EXPECT_FALSE(EqualIgnoringCase("C:\\TEMP\\", "C:\\TEMP"));
  EXPECT_FALSE(EqualIgnoringCase("\xC9", "\xE9"));  // not letters to fold in the ANSI sense
}

}  // namespace
}  // namespace uninstall
