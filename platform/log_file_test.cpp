/*
 * Tests LogFile against a real file in the current folder: creating versus opening, appending,
 * truncating, and the exclusive lock taken through two handles of one file. Each test starts and
 * ends with the file deleted. Handles are released with reset before the file is read back, so
 * their locks are gone.
 */
#include "platform/log_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/file_operations.h"

namespace platform {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LogFileTest : public ::testing::Test {
 protected:
  // Removing in SetUp as well means a file left by an aborted run cannot make kCreateNew fail.
  void SetUp() override { std::remove(path_.c_str()); }
  void TearDown() override { std::remove(path_.c_str()); }
  const std::string path_ = "log_file_test.htm";
};

TEST_F(LogFileTest, CreateNewFailsOnceTheFileExistsAndOpenExistingAppends) {
  std::unique_ptr<LogFile> file;
  EXPECT_EQ(LogFile::Open(path_, LogFile::Mode::kExisting, &file).os_code(), kOsFileNotFound);
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kCreateNew, &file).ok());
  ASSERT_TRUE(file->Append("head\r\n").ok());
  file.reset();
  EXPECT_TRUE(FileExists(path_));

  EXPECT_EQ(LogFile::Open(path_, LogFile::Mode::kCreateNew, &file).os_code(), kOsFileExists);
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kExisting, &file).ok());
  ASSERT_TRUE(file->Append("entry").ok());
  uint64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  file.reset();
  // "head\r\n" is 6 bytes and "entry" 5, so the size after the second append is 11.
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(ReadAll(path_), "head\r\nentry");
}

TEST_F(LogFileTest, TruncateCutsTheFileAndTheNextAppendFollowsTheCut) {
  std::unique_ptr<LogFile> file;
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kCreateNew, &file).ok());
  ASSERT_TRUE(file->Append("whole entry|torn entr").ok());
  // The first 12 bytes are "whole entry|", so the torn tail is dropped and "next" follows the bar
  // directly.
  ASSERT_TRUE(file->Truncate(12).ok());
  ASSERT_TRUE(file->Append("next").ok());
  file.reset();
  EXPECT_EQ(ReadAll(path_), "whole entry|next");
}

TEST_F(LogFileTest, ASecondHandleWaitsForTheLockUntilTheFirstCloses) {
  std::unique_ptr<LogFile> first;
  std::unique_ptr<LogFile> second;
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kCreateNew, &first).ok());
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kExisting, &second).ok());
  ASSERT_TRUE(first->Lock(std::chrono::seconds(0)).ok());

  std::atomic<bool> locked{false};
  std::thread waiter([&] {
    EXPECT_TRUE(second->Lock(std::chrono::seconds(30)).ok());
    locked = true;
    EXPECT_TRUE(second->Append("second").ok());
  });
  // While first holds the lock, the waiter's Lock keeps retrying every 20 ms; none of those
  // retries may succeed in these 200 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(locked);
  ASSERT_TRUE(first->Append("first,").ok());
  // Destroying first releases its lock, so the waiter's next retry succeeds and "second" lands
  // after "first,".
  first.reset();
  waiter.join();
  EXPECT_TRUE(locked);
  second.reset();
  EXPECT_EQ(ReadAll(path_), "first,second");
}

TEST_F(LogFileTest, TheWaitForAHeldLockEndsAtItsLimit) {
  std::unique_ptr<LogFile> first;
  std::unique_ptr<LogFile> second;
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kCreateNew, &first).ok());
  ASSERT_TRUE(LogFile::Open(path_, LogFile::Mode::kExisting, &second).ok());
  ASSERT_TRUE(first->TryLock().ok());
  EXPECT_EQ(second->TryLock().os_code(), kOsLockViolation);
  // The 100 ms limit runs out while first still holds the lock, so Lock returns the last TryLock
  // failure.
  EXPECT_EQ(second->Lock(std::chrono::milliseconds(100)).os_code(), kOsLockViolation);
  first.reset();
  EXPECT_TRUE(second->Lock(std::chrono::milliseconds(0)).ok());
}

}  // namespace
}  // namespace platform
