/*
 * Checks the File and FileSystem contract on the default file system, then the FaultyFileSystem
 * wrapper. The tests cover reads and writes at offsets, how a missing file is told from a missing
 * folder, backslash separators, per-handle locks and a lock that waits. Each test works on small
 * files in its own ScratchFolder. Locks are taken at kFar and beyond, far past those few bytes.
 */
#include "platform/shared_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/testing/faulty_file_system.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

// Lock offsets of the table engine: far past the end of any real file.
constexpr uint64_t kFar = 1'000'000'000;

// This records a failed open and returns null rather than asserting, since a helper that returns a
// value cannot assert.
std::unique_ptr<File> OpenOrDie(FileSystem* files, const std::string& path) {
  std::unique_ptr<File> file;
  Status status = files->OpenShared(path, &file);
  EXPECT_TRUE(status.ok()) << status.message();
  return file;
}

TEST(FileTest, ReadsWritesAndGrows) {
  testing::ScratchFolder folder;
  std::string path = folder.Write("t.bin", "abcdef");
  auto file = OpenOrDie(DefaultFileSystem(), path);

  char buffer[8] = {};
  size_t read = 0;
  ASSERT_TRUE(file->ReadAt(2, buffer, 8, &read).ok());
  EXPECT_EQ(std::string(buffer, read), "cdef");  // short at the end
  // Reading wholly past the end is no error: it succeeds with 0 bytes read.
  ASSERT_TRUE(file->ReadAt(100, buffer, 8, &read).ok());
  EXPECT_EQ(read, 0u);

  // Writing at 8 into a 6-byte file leaves a gap at 6 and 7 that reads back as zero bytes, giving
  // 10 bytes in all.
  ASSERT_TRUE(file->WriteAt(8, "XY", 2).ok());
  uint64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  EXPECT_EQ(size, 10u);
  // The handle is closed before the file is read back by path.
  file.reset();
  EXPECT_EQ(folder.Read("t.bin"), std::string("abcdef\0\0XY", 10));
}

TEST(FileTest, OpenNeverCreatesAndTellsMissingFileFromMissingFolder) {
  testing::ScratchFolder folder;
  std::unique_ptr<File> file;
  EXPECT_EQ(DefaultFileSystem()->OpenShared(folder.File("none.dbf"), &file).os_code(),
            kOsFileNotFound);
  // "nowhere" does not exist, so the open fails at the folder, not the file.
  EXPECT_EQ(DefaultFileSystem()->OpenShared(folder.File("nowhere") + "\\none.dbf", &file).os_code(),
            kOsPathNotFound);
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.dbf")));
}

TEST(FileTest, BackslashSeparatesFolders) {
  testing::ScratchFolder folder;
  std::filesystem::create_directories(folder.path() / "sub");
  folder.Write("sub/t.bin", "x");
  auto file = OpenOrDie(DefaultFileSystem(), folder.path().string() + "\\sub\\t.bin");
  EXPECT_NE(file, nullptr);
}

TEST(FileTest, LocksBelongToTheHandleNotTheProcess) {
  testing::ScratchFolder folder;
  std::string path = folder.Write("t.bin", "data");
  auto a = OpenOrDie(DefaultFileSystem(), path);
  auto b = OpenOrDie(DefaultFileSystem(), path);

  ASSERT_TRUE(a->Lock(kFar + 4, 1, LockWait::kOnce).ok());
  EXPECT_EQ(b->Lock(kFar + 4, 1, LockWait::kOnce).os_code(), kOsLockViolation);
  // This range, kFar + 1 to 2 * kFar, covers a's byte at kFar + 4.
  EXPECT_EQ(b->Lock(kFar + 1, kFar, LockWait::kOnce).os_code(), kOsLockViolation);
  EXPECT_TRUE(b->Lock(kFar + 5, 1, LockWait::kOnce).ok());  // adjacent byte is free

  // Closing another handle on the same file keeps a's lock.
  OpenOrDie(DefaultFileSystem(), path).reset();
  // Per-process POSIX locks (F_SETLK) would all have gone when any descriptor of the file closed.
  EXPECT_EQ(b->Lock(kFar + 4, 1, LockWait::kOnce).os_code(), kOsLockViolation);

  ASSERT_TRUE(a->Unlock(kFar + 4, 1).ok());
  EXPECT_TRUE(b->Lock(kFar + 4, 1, LockWait::kOnce).ok());

  // Closing a handle releases its locks.
  b.reset();
  // This succeeds only because b's locks on kFar + 4 and kFar + 5 went with its handle.
  EXPECT_TRUE(a->Lock(kFar + 1, kFar, LockWait::kOnce).ok());
}

TEST(FileTest, WaitingLockIsGrantedWhenTheHolderLetsGo) {
  testing::ScratchFolder folder;
  std::string path = folder.Write("t.bin", "data");
  auto holder = OpenOrDie(DefaultFileSystem(), path);
  auto waiter = OpenOrDie(DefaultFileSystem(), path);
  ASSERT_TRUE(holder->Lock(kFar, 1, LockWait::kOnce).ok());

  Status waited;
  // The thread may reach Lock before or after the unlock; either way it must succeed.
  std::thread thread([&] { waited = waiter->Lock(kFar, 1, LockWait::kUntilGranted); });
  ASSERT_TRUE(holder->Unlock(kFar, 1).ok());
  thread.join();
  EXPECT_TRUE(waited.ok()) << waited.message();
  // After the join, the waiter holds the byte, so the former holder is now refused.
  EXPECT_EQ(holder->Lock(kFar, 1, LockWait::kOnce).os_code(), kOsLockViolation);
}

TEST(FaultyFileSystemTest, FailsChosenCallsAndHeals) {
  testing::ScratchFolder folder;
  std::string path = folder.Write("t.bin", "data");
  FaultyFileSystem faults(DefaultFileSystem());

  // With skip 0 and count 1, only the first open fails, and the second succeeds.
  faults.FailOn(FileOp::kOpen, kOsSharingViolation, /*skip=*/0, /*count=*/1);
  std::unique_ptr<File> file;
  EXPECT_EQ(faults.OpenShared(path, &file).os_code(), kOsSharingViolation);
  ASSERT_TRUE(faults.OpenShared(path, &file).ok());

  // With skip 1 and no count, the first read passes and every later one fails until Heal.
  faults.FailOn(FileOp::kRead, kOsReadFault, /*skip=*/1);
  char buffer[4];
  size_t read = 0;
  EXPECT_TRUE(file->ReadAt(0, buffer, 4, &read).ok());
  EXPECT_EQ(file->ReadAt(0, buffer, 4, &read).os_code(), kOsReadFault);
  EXPECT_EQ(file->ReadAt(0, buffer, 4, &read).os_code(), kOsReadFault);
  faults.Heal();
  EXPECT_TRUE(file->ReadAt(0, buffer, 4, &read).ok());
  // Failed calls are counted too: four reads and two opens.
  EXPECT_EQ(faults.Calls(FileOp::kRead), 4);
  EXPECT_EQ(faults.Calls(FileOp::kOpen), 2);
}

}  // namespace
}  // namespace platform
