// What the store flushes when it writes a change. This program's own fsync
// takes the place of the C library's, for the store's calls too: it notes
// each flush and what the store's name then held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/reg_file_store.h"
#include "platform/testing/scratch_folder.h"

namespace {

struct Flush {
  bool folder;
  dev_t device;
  ino_t inode;
  ino_t store_inode;  // the file the store's name held at that moment
};

std::vector<Flush> flushes;
std::string store_path;

}  // namespace

extern "C" int fsync(int fd) {
  struct stat file {};
  struct stat store {};
  if (fstat(fd, &file) == 0) {
    const ino_t named = stat(store_path.c_str(), &store) == 0 ? store.st_ino : 0;
    flushes.push_back({S_ISDIR(file.st_mode), file.st_dev, file.st_ino, named});
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace platform {
namespace {

namespace fs = std::filesystem;

// After a power loss the last change must still be there: the new file is
// flushed before it takes the store's name, and the folder after it has.
TEST(RegFileFlushTest, FlushesTheNewFileAndThenTheFolder) {
  const testing::ScratchFolder scratch;
  const fs::path& folder = scratch.path();
  store_path = scratch.File("registry.reg");
  flushes.clear();

  RegFileStore store(store_path);
  RegKey key{};
  ASSERT_TRUE(store.CreateKey(kHkeyCurrentUser, "Software\\A", kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.CloseKey(key).ok());

  struct stat written {};
  struct stat holder {};
  ASSERT_EQ(stat(store_path.c_str(), &written), 0);
  ASSERT_EQ(stat(folder.c_str(), &holder), 0);
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_FALSE(flushes[0].folder);
  EXPECT_EQ(flushes[0].inode, written.st_ino);
  EXPECT_NE(flushes[0].store_inode, written.st_ino) << "flushed before the rename";
  EXPECT_TRUE(flushes[1].folder);
  EXPECT_EQ(flushes[1].device, holder.st_dev);
  EXPECT_EQ(flushes[1].inode, holder.st_ino);
  EXPECT_EQ(flushes[1].store_inode, written.st_ino) << "flushed after the rename";
}

// A store folder made at the first change is flushed in its parent, before
// the store is written into it.
TEST(RegFileFlushTest, AFolderMadeForTheStoreIsFlushedInItsParent) {
  const testing::ScratchFolder scratch;
  const fs::path folder = scratch.path() / "config";
  store_path = (folder / "registry.reg").string();
  flushes.clear();

  RegFileStore store(store_path, /*create_folder=*/true);
  RegKey key{};
  ASSERT_TRUE(store.CreateKey(kHkeyCurrentUser, "Software\\A", kKeyAllAccess, &key).ok());
  EXPECT_TRUE(store.CloseKey(key).ok());

  struct stat parent {};
  struct stat made {};
  ASSERT_EQ(stat(scratch.path().c_str(), &parent), 0);
  ASSERT_EQ(stat(folder.c_str(), &made), 0);
  ASSERT_EQ(flushes.size(), 3u);
  EXPECT_TRUE(flushes[0].folder);
  EXPECT_EQ(flushes[0].inode, parent.st_ino);
  EXPECT_FALSE(flushes[1].folder);
  EXPECT_TRUE(flushes[2].folder);
  EXPECT_EQ(flushes[2].inode, made.st_ino);
}

}  // namespace
}  // namespace platform
