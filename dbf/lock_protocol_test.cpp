// The lock offsets and their waiting rules, seen from a second process that
// probes the table file with plain fcntl calls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/child_process.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/testing/test_hook.h"

namespace dbf {
namespace {

using platform::testing::InChild;

// True when another process holds a lock on any byte of the range.
bool HeldElsewhere(int fd, uint64_t offset, uint64_t length) {
  // F_GETLK reports whether a write lock on the range would conflict. If none would, it sets
  // l_type to F_UNLCK.
  struct flock probe = {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = static_cast<off_t>(offset);
  probe.l_len = static_cast<off_t>(length);
  // A failing call counts as "not held".
  if (fcntl(fd, F_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

// Which of `probes` (offset, length) the child sees locked, as a bit mask.
int ProbeInChild(const std::string& path,
                 std::initializer_list<std::pair<uint64_t, uint64_t>> probes) {
  // The probe runs in a child process because fcntl locks never conflict with those of the process
  // that holds them.
  return InChild([&] {
    int fd = open(path.c_str(), O_RDWR);
    int mask = 0, bit = 1;
    // Bit 0 is the first probe, bit 1 the second, and so on.
    for (auto [offset, length] : probes) {
      if (HeldElsewhere(fd, offset, length)) mask |= bit;
      bit <<= 1;
    }
    return mask;
  });
}

class LockProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Five records, so the record lock bytes run from 1,000,000,001 to 1,000,000,005.
    path_ = folder_.Write("KV2.DBF",
                          testing::TableBytes({{"KV_R1", 'C', 4}}, {"a", "b", "c", "d", "e"}));
    ASSERT_TRUE(engine_.OpenShared(path_));
  }

  platform::testing::ScratchFolder folder_;
  Engine engine_{platform::DefaultFileSystem()};
  rt::RecordingHook hook_{rt::Value(false)};
  std::string path_;
};

TEST_F(LockProtocolTest, RecordFourLocksOneByteAtTheBasePlusFour) {
  engine_.GoTo(4);
  ASSERT_TRUE(engine_.LockRecord());
  // Only bit 0 is set: record 4's byte is locked, while its neighbours, the header byte and the
  // data bytes are free.
  EXPECT_EQ(ProbeInChild(path_, {{1'000'000'004, 1},
                                 {1'000'000'003, 1},
                                 {1'000'000'005, 1},
                                 {1'000'000'000, 1},
                                 {0, 1'000'000'000}}),
            0b00001);
}

TEST_F(LockProtocolTest, TableLocksAGigabyteFromTheBasePlusOne) {
  ASSERT_TRUE(engine_.LockTable());
  // The range starts at 1,000,000,001 and is 1,000,000,000 bytes long, so its last byte is
  // 2,000,000,000. The first two probes are held, the byte after is free, so the mask is 0b00011.
  EXPECT_EQ(ProbeInChild(path_, {{1'000'000'001, 1},
                                 {2'000'000'000, 1},
                                 {2'000'000'001, 1},
                                 {1'000'000'000, 1},
                                 {0, 1'000'000'000}}),
            0b00011);
  engine_.Unlock();
  EXPECT_EQ(ProbeInChild(path_, {{1'000'000'001, 1'000'000'000}}), 0);
}

TEST_F(LockProtocolTest, AnotherProcessIsRefusedAtOnce) {
  engine_.GoTo(2);
  ASSERT_TRUE(engine_.LockRecord());
  // Bit 1 means record 2 was refused, bit 2 means the table lock was refused, and bit 4 means
  // record 3 was granted. 7 means both refusals came at once rather than after a wait; 10 means
  // the open failed.
  int refused = InChild([&] {
    rt::RecordingHook hook{rt::Value(false)};
    Engine other(platform::DefaultFileSystem());
    if (!other.OpenShared(path_)) return 10;
    other.GoTo(2);
    int result = 0;
    if (!other.LockRecord()) result |= 1;
    if (!other.LockTable()) result |= 2;
    other.GoTo(3);
    if (other.LockRecord()) result |= 4;
    return result;
  });
  EXPECT_EQ(refused, 7);
}

TEST_F(LockProtocolTest, AppendWaitsForTheHeaderLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(path_.c_str(), O_RDWR);
    struct flock header = {};
    header.l_type = F_WRLCK;
    header.l_whence = SEEK_SET;
    header.l_start = 1'000'000'000;
    header.l_len = 1;
    // The child holds the header lock before it tells the parent to proceed.
    if (fcntl(fd, F_SETLK, &header) != 0) _exit(10);
    off_t before = lseek(fd, 0, SEEK_END);
    char byte = 'r';
    // The pipe write lets the parent go on only after the lock is held and the size is recorded.
    if (write(ready[1], &byte, 1) != 1) _exit(11);
    // While the header lock is held here, the parent's append must not write.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // An unchanged file size shows the parent's append has not written while the lock was held.
    off_t during = lseek(fd, 0, SEEK_END);
    header.l_type = F_UNLCK;
    fcntl(fd, F_SETLK, &header);
    _exit(during == before ? 0 : 12);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // Append waits for the header lock until the child releases it, then writes the new record.
  ASSERT_TRUE(engine_.LockTable());
  EXPECT_TRUE(engine_.Append());
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The five records from SetUp make the appended record number 6.
  EXPECT_EQ(engine_.RecordNumber(), 6u);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace dbf
