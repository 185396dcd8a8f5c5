// A batch of changes to the store: one lock, one read, one write at the end,
// and the store as it was before whenever the batch does not end well.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/posix/reg_file_store.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class RegFileBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Set(store_, "Software\\Kept", "v", "old").ok());
    store_.SetStepHookForTesting([this](const char* step) {
      if (std::string(step) == "written") ++writes_;
    });
    before_ = scratch_.Read("registry.reg");
  }

  static Status Set(RegFileStore& store, const char* key, const char* name,
                    const std::string& text) {
    RegKey handle{};
    Status status = store.CreateKey(kHkeyCurrentUser, key, kKeyAllAccess, &handle);
    if (!status.ok()) return status;
    status =
        store.SetValue(handle, name, kRegSz, text.c_str(), static_cast<uint32_t>(text.size() + 1));
    IgnoreFailure(store.CloseKey(handle));
    return status;
  }

  static bool HasKey(RegFileStore& store, const char* key) {
    RegKey handle{};
    if (!store.OpenKey(kHkeyCurrentUser, key, kKeyRead, &handle).ok()) return false;
    IgnoreFailure(store.CloseKey(handle));
    return true;
  }

  // Ten keys made, one deleted, a value changed.
  void ChangeMany() {
    for (int i = 0; i < 10; ++i) {
      const std::string key = "Software\\New\\k" + std::to_string(i);
      ASSERT_TRUE(Set(store_, key.c_str(), "v", "new").ok());
    }
    ASSERT_TRUE(store_.DeleteKey(kHkeyCurrentUser, "Software\\New\\k3").ok());
    ASSERT_TRUE(Set(store_, "Software\\Kept", "v", "changed").ok());
  }

  testing::ScratchFolder scratch_;
  const std::string path_ = scratch_.File("registry.reg");
  RegFileStore store_{path_};
  int writes_ = 0;
  std::string before_;
};

// The calls inside see the batch's changes; the file gets them all at once.
TEST_F(RegFileBatchTest, ABatchWritesOnceAtItsEnd) {
  RegistryChanges changes(store_);
  ChangeMany();
  EXPECT_TRUE(HasKey(store_, "Software\\New\\k9"));
  EXPECT_FALSE(HasKey(store_, "Software\\New\\k3"));
  EXPECT_EQ(writes_, 0);
  EXPECT_EQ(scratch_.Read("registry.reg"), before_);

  EXPECT_TRUE(changes.Commit().ok());
  EXPECT_EQ(writes_, 1);
  RegFileStore other(path_);
  EXPECT_TRUE(HasKey(other, "Software\\New\\k9"));
  EXPECT_FALSE(HasKey(other, "Software\\New\\k3"));
}

// Nested pairs write once, at the end of the outermost.
TEST_F(RegFileBatchTest, NestedBatchesWriteOnce) {
  RegistryChanges outer(store_);
  {
    RegistryChanges inner(store_);
    ChangeMany();
    EXPECT_TRUE(inner.Commit().ok());
  }
  EXPECT_EQ(writes_, 0);
  EXPECT_TRUE(outer.Commit().ok());
  EXPECT_EQ(writes_, 1);
}

// Another writer waits for the batch to end, and its change is kept. (The
// writer is forked before the batch begins, so that it holds no copy of
// the batch's lock.)
TEST_F(RegFileBatchTest, AnotherWriterWaitsForTheBatch) {
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(2);
    RegFileStore other(path_);
    _exit(Set(other, "Software\\Other", "v", "x").ok() ? 0 : 1);
  }
  store_.BeginChanges();
  ChangeMany();
  ASSERT_EQ(write(go[1], "g", 1), 1);
  usleep(200'000);
  EXPECT_EQ(scratch_.Read("registry.reg"), before_) << "the other writer did not wait";
  EXPECT_TRUE(store_.CommitChanges().ok());
  int status = 0;
  waitpid(writer, &status, 0);
  close(go[0]);
  close(go[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  RegFileStore reader(path_);
  EXPECT_TRUE(HasKey(reader, "Software\\Other"));
  EXPECT_TRUE(HasKey(reader, "Software\\New\\k9"));
}

// A batch that does not end well leaves the store as it was before it: one
// dropped, one that would grow past the size limit, and a process that dies
// in the middle of its batch or while it writes the new file.
TEST_F(RegFileBatchTest, ABatchThatDoesNotEndWellLeavesTheStoreAsItWas) {
  {
    RegistryChanges dropped(store_);
    ChangeMany();
  }
  EXPECT_EQ(writes_, 0);
  EXPECT_FALSE(HasKey(store_, "Software\\New")) << "the store reads its file again";

  {
    RegistryChanges too_large(store_);
    ChangeMany();
    for (const char* name : {"a", "b"}) {
      ASSERT_TRUE(Set(store_, "Software\\Big", name, std::string(kMaxRegStoreSize / 2, 'x')).ok());
    }
    EXPECT_EQ(too_large.Commit().os_code(), kOsNotEnoughMemory);
  }
  EXPECT_FALSE(HasKey(store_, "Software\\New"));

  for (const char* crash_at : {"", "written"}) {
    SCOPED_TRACE(crash_at);
    const int code = testing::InChild([&] {
      store_.SetStepHookForTesting([&](const char* step) {
        if (std::string(step) == crash_at) _exit(7);
      });
      store_.BeginChanges();
      ChangeMany();
      if (crash_at[0] == '\0') _exit(7);
      IgnoreFailure(store_.CommitChanges());
      return 0;
    });
    EXPECT_EQ(code, 7);
  }
  EXPECT_EQ(scratch_.Read("registry.reg"), before_);
  RegFileStore reader(path_);
  EXPECT_FALSE(HasKey(reader, "Software\\New"));

  // The next batch goes on from the old store, and removes what the dead
  // writer left.
  RegistryChanges changes(store_);
  ChangeMany();
  EXPECT_TRUE(changes.Commit().ok());
  EXPECT_TRUE(HasKey(reader, "Software\\New\\k9"));
  for (const auto& entry : fs::directory_iterator(scratch_.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// A store that cannot be locked (its lock is a link) makes the batch's
// changes one by one, each failing as it would outside a batch.
TEST_F(RegFileBatchTest, WithoutTheLockEachChangeFailsOnItsOwn) {
  fs::remove(path_ + ".lock");
  fs::create_symlink(scratch_.File("elsewhere"), path_ + ".lock");
  RegistryChanges changes(store_);
  EXPECT_FALSE(Set(store_, "Software\\New", "v", "x").ok());
  EXPECT_FALSE(HasKey(store_, "Software\\New"));
  EXPECT_TRUE(changes.Commit().ok());
  EXPECT_EQ(scratch_.Read("registry.reg"), before_);
  EXPECT_FALSE(fs::exists(scratch_.File("elsewhere")));
}

}  // namespace
}  // namespace platform
