/*
 * Tests the POSIX file operations on files in a scratch folder. It checks which deletions are
 * refused as Windows refuses them, that backslash paths name the same files, and that a running
 * program cannot be deleted. It also checks that exclusive copies keep the run permission and
 * never reuse an existing name. Write sets permissions after writing, so a read-only file still
 * gets its contents.
 */
#include "platform/file_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& contents, fs::perms perms) {
    const fs::path path = root_ / name;
    std::ofstream(path) << contents;
    fs::permissions(path, perms);
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing::ScratchFolder scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(FilesTest, RemoveFileRefusesWhatWindowsWouldRefuse) {
  const std::string read_only = Write("ro.exe", "x", fs::perms::owner_read);
  fs::create_directory(root_ / "folder");
  struct Case {
    std::string path;
    uint32_t code;
  } cases[] = {
      {(root_ / "missing.exe").string(), kOsFileNotFound},
      {(root_ / "no-folder" / "a.exe").string(), kOsFileNotFound},
      {read_only, kOsAccessDenied},
      {(root_ / "folder").string(), kOsAccessDenied},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoveFile(c.path).os_code(), c.code) << c.path;
  }
  EXPECT_TRUE(fs::exists(read_only));
  EXPECT_TRUE(fs::exists(root_ / "folder"));
}

TEST_F(FilesTest, RemoveFileReadsBackslashesAndDeletesLinksNotTargets) {
  const std::string target = Write("target", "keep", fs::perms::owner_all);
  fs::create_directory(root_ / "sub");
  fs::create_symlink(target, root_ / "sub" / "link.lnk");
  // The doubled backslash becomes "//", which POSIX reads as one separator.
  const std::string windows_style = root_.string() + "\\sub\\\\link.lnk";
  EXPECT_TRUE(RemoveFile(windows_style).ok());
  EXPECT_FALSE(fs::is_symlink(root_ / "sub" / "link.lnk"));
  // lstat sees the link itself, so only the link is unlinked and the target keeps its contents.
  EXPECT_EQ(Read(target), "keep");
}

TEST_F(FilesTest, RemoveFileRefusesTheProgramOfARunningProcess) {
  const std::string program = (root_ / "Pellow Reader.exe").string();
  // The copy belongs to the test, so once the child is gone the test can delete it.
  fs::copy_file("/bin/sleep", program);
  const pid_t child = fork();
  if (child == 0) {
    execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the child runs the copy, not the test binary any more.
  const std::string exe = "/proc/" + std::to_string(child) + "/exe";
  // At most 200 waits of 10 ms, two seconds in all, so the loop ends even if the exec never shows.
  for (int i = 0; i < 200 && fs::read_symlink(exe).string() != program; ++i) usleep(10000);

  EXPECT_EQ(RemoveFile(program).os_code(), kOsAccessDenied);
  EXPECT_TRUE(fs::exists(program));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // Once the child is killed and reaped, no process has the program, so the deletion goes through.
  EXPECT_TRUE(RemoveFile(program).ok());
}

TEST_F(FilesTest, RemoveEmptyFolderKeepsAFolderWithFiles) {
  fs::create_directory(root_ / "full");
  Write("full/other.txt", "", fs::perms::owner_all);
  // The trailing backslash becomes a trailing slash, which rmdir accepts for a folder.
  EXPECT_EQ(RemoveEmptyFolder((root_ / "full").string() + "\\").os_code(), kOsDirNotEmpty);
  fs::create_directory(root_ / "empty");
  EXPECT_TRUE(RemoveEmptyFolder((root_ / "empty").string() + "\\").ok());
  EXPECT_FALSE(fs::exists(root_ / "empty"));
}

TEST_F(FilesTest, CopyFileExclusiveCopiesAndKeepsTheRightToRun) {
  const std::string program =
      Write("prog", "#!/bin/sh\n", fs::perms::owner_all | fs::perms::group_all);
  const std::string copy = (root_ / "pel1.exe").string();
  ASSERT_TRUE(CopyFileExclusive(program, copy).ok());
  EXPECT_EQ(Read(copy), "#!/bin/sh\n");
  // The source mode 0770 masked with 0755 gives 0750, and adding owner read and write leaves 0750:
  // group write is dropped and the run rights are kept.
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(FilesTest, CopyFileExclusiveNeverReplacesOrFollowsAnExistingName) {
  const std::string program = Write("prog", "new", fs::perms::owner_all);
  const std::string existing = Write("pel2.exe", "old", fs::perms::owner_all);
  const fs::path planted = root_ / "pel3.exe";
  const fs::path victim = root_ / "victim";
  fs::create_symlink(victim, planted);  // dangling: following it would create the victim

  EXPECT_EQ(CopyFileExclusive(program, existing).os_code(), kOsFileExists);
  EXPECT_EQ(Read(existing), "old");
  // O_EXCL together with O_NOFOLLOW refuses the dangling link as an existing name, so the victim
  // is never created.
  EXPECT_EQ(CopyFileExclusive(program, planted.string()).os_code(), kOsFileExists);
  EXPECT_FALSE(fs::exists(victim));
  EXPECT_EQ(
      CopyFileExclusive((root_ / "missing").string(), (root_ / "pel4.exe").string()).os_code(),
      kOsFileNotFound);
  // Opening the source fails before the target is created, so no file appears under the target
  // name.
  EXPECT_FALSE(fs::exists(root_ / "pel4.exe"));
}

}  // namespace
}  // namespace platform
