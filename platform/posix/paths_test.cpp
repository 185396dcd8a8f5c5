/*
 * Tests the POSIX path helpers: the temporary folder taken from TMPDIR, the form of temporary
 * names, and ToShortPath's single spelling for any path to an existing folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/short_path.h"
#include "platform/temp_folder.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFolderTest, EndsWithASeparatorAndFallsBackToTmp) {
  // TMPDIR is saved here and put back at the end, so that later tests see the environment as it
  // was before this one.
  const char* saved = std::getenv("TMPDIR");
  const std::string saved_value = saved ? saved : "";
  // A trailing separator is added when missing, and an empty or unset TMPDIR falls back to /tmp/.
  struct Case {
    const char* tmpdir;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"}, {"", "/tmp/"}, {nullptr, "/tmp/"}};
  for (const Case& c : cases) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    std::string folder;
    ASSERT_TRUE(TemporaryFolder(&folder).ok());
    EXPECT_EQ(folder, c.folder) << (c.tmpdir ? c.tmpdir : "(unset)");
  }
  if (saved)
    setenv("TMPDIR", saved_value.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST(TemporaryNameTest, UpperCaseHexWithoutLeadingZeros) {
  // The number goes between prefix and extension in upper-case hex with no leading zeros: 0x1
  // gives "1", 0xBEEF gives "BEEF".
  EXPECT_EQ(TemporaryName("/tmp/", "pel", 0x1, ".exe"), "/tmp/pel1.exe");
  EXPECT_EQ(TemporaryName("C:\\TEMP\\", "pel", 0xBEEF, ".exe"), "C:\\TEMP\\pelBEEF.exe");
}

TEST(ShortPathTest, OneFormForEverySpellingOfAFolder) {
  const testing::ScratchFolder scratch;
  // Made canonical so that a scratch path that itself runs through links compares equal to the
  // resolved form.
  const fs::path root = fs::canonical(scratch.path());
  fs::create_directory(root / "Real");
  fs::create_directory_symlink(root / "Real", root / "link");

  std::string through_link = (root / "link").string() + "/";
  // Backslashes count as separators and "." and ".." are resolved; a trailing separator is kept
  // only when the input had one.
  std::string dotted = root.string() + "\\Real\\.\\..\\Real";
  ASSERT_TRUE(ToShortPath(&through_link).ok());
  ASSERT_TRUE(ToShortPath(&dotted).ok());
  EXPECT_EQ(through_link, (root / "Real").string() + "/");
  EXPECT_EQ(dotted, (root / "Real").string());

  // A path that does not exist fails and leaves the string exactly as it was.
  std::string missing = (root / "missing").string();
  const std::string before = missing;
  EXPECT_FALSE(ToShortPath(&missing).ok());
  EXPECT_EQ(missing, before);
}

}  // namespace
}  // namespace platform
