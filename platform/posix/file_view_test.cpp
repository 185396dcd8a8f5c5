// Views of a file against writes and cuts by another process, and the
// SIGBUS guard that keeps a cut from ending the reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/shared_file.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

constexpr size_t kPage = 4096;

using platform::testing::InChild;

// Three pages: "a" over the first, "b" the second, "c" the third.
class FileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.Write(
        "t.bin", std::string(kPage, 'a') + std::string(kPage, 'b') + std::string(kPage, 'c'));
    ASSERT_TRUE(DefaultFileSystem()->OpenShared(path_, &file_).ok());
    view_ = file_->View(3 * kPage);
    ASSERT_NE(view_, nullptr) << "scratch folders lie on a local file system";
  }

  std::string Copy(uint64_t offset, size_t length, bool* copied) {
    std::string bytes(length, '?');
    *copied = view_->CopyOut(offset, bytes.data(), length);
    return bytes;
  }

  testing::ScratchFolder folder_;
  std::string path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<FileView> view_;
};

TEST_F(FileViewTest, SeesWritesOfOtherHandlesAndProcessesAtOnce) {
  bool copied = false;
  EXPECT_EQ(Copy(kPage - 2, 4, &copied), "aabb");
  EXPECT_TRUE(copied);

  ASSERT_EQ(InChild([&] {
              std::unique_ptr<File> other;
              if (!DefaultFileSystem()->OpenShared(path_, &other).ok()) return 1;
              return other->WriteAt(kPage + 10, "XYZ", 3).ok() ? 0 : 2;
            }),
            0);
  EXPECT_EQ(Copy(kPage + 9, 5, &copied), "bXYZb");
  ASSERT_TRUE(file_->WriteAt(2 * kPage, "own", 3).ok());
  EXPECT_EQ(Copy(2 * kPage, 4, &copied), "ownc");
  EXPECT_TRUE(copied);
}

TEST_F(FileViewTest, CopyPastACutFailsInsteadOfFaulting) {
  ASSERT_EQ(InChild([&] { return truncate(path_.c_str(), 100) == 0 ? 0 : 1; }), 0);
  bool copied = true;
  Copy(2 * kPage, 10, &copied);
  EXPECT_FALSE(copied) << "a page the file no longer holds";
  Copy(kPage - 5, 10, &copied);
  EXPECT_FALSE(copied) << "a range that runs into such a page";
  EXPECT_EQ(Copy(90, 20, &copied), std::string(10, 'a') + std::string(10, '\0'))
      << "past the end inside the last page: zero bytes";
  EXPECT_TRUE(copied);

  ASSERT_TRUE(file_->WriteAt(2 * kPage, "again", 5).ok());
  EXPECT_EQ(Copy(2 * kPage, 5, &copied), "again") << "a page the file holds once more";
  EXPECT_TRUE(copied);
}

// A fault outside a guarded copy still reaches the handler that was there
// before, here one that exits with code 7.
TEST(GuardedCopyDeathTest, OtherBusErrorsReachThePreviousHandler) {
  testing::ScratchFolder folder;
  const std::string path = folder.Write("t.bin", std::string(2 * kPage, 'a'));
  EXPECT_EXIT(
      {
        struct sigaction exit_seven {};
        exit_seven.sa_handler = [](int) { _exit(7); };
        sigemptyset(&exit_seven.sa_mask);
        sigaction(SIGBUS, &exit_seven, nullptr);
        std::unique_ptr<File> file;
        if (!DefaultFileSystem()->OpenShared(path, &file).ok()) _exit(1);
        std::unique_ptr<FileView> view = file->View(2 * kPage);
        if (view == nullptr || truncate(path.c_str(), 0) != 0) _exit(2);
        char byte = 0;
        if (view->CopyOut(kPage, &byte, 1)) _exit(3);
        // A mapping of the program's own, read without the guard.
        void* own = mmap(nullptr, kPage, PROT_READ, MAP_SHARED, open(path.c_str(), O_RDONLY), 0);
        if (own == MAP_FAILED) _exit(4);
        byte = *static_cast<const volatile char*>(own);
        _exit(0);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace platform
