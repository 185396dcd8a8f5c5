/*
 * Checks FolderOfPath against a table of paths in both styles, naming the path of each case that
 * fails.
 */
#include "kit/file_path.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(FolderOfPath, CutsBeforeTheLastSeparatorInEachStyle) {
  struct Case {
    PathStyle style;
    const char* path;
    const char* folder;
  };
  // In POSIX, a leading "/" as the only separator gives an empty folder, and a backslash is an
  // ordinary byte kept in the result.
  const Case cases[] = {
      {PathStyle::kWindows, "C:\\Tools\\Launcher\\app.exe", "C:\\TOOLS\\LAUNCHER"},
      {PathStyle::kWindows, "c:\\app.exe", "C:"},
      {PathStyle::kWindows, "d:app.exe", "D:"},                // no backslash: first two characters
      {PathStyle::kWindows, "C:\\a\xE1\\b.exe", "C:\\A\xE1"},  // only a to z change case
      {PathStyle::kWindows, "C:/x/app.exe", "C:"},             // "/" is no separator there
      {PathStyle::kPosix, "/home/ann/Orbenta/orbenta", "/home/ann/Orbenta"},
      {PathStyle::kPosix, "/orbenta", ""},
      {PathStyle::kPosix, "orbenta", "."},
      {PathStyle::kPosix, "/tmp/a\\b/orbenta", "/tmp/a\\b"},
  };
  for (const Case& c : cases) {
    // All cases share one test, so the streamed path tells which case failed, and EXPECT_EQ lets
    // the remaining cases still run.
    EXPECT_EQ(FolderOfPath(c.path, c.style), c.folder) << c.path;
  }
}

}  // namespace
}  // namespace kit
