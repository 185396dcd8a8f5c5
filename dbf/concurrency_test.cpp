// Several real processes appending to one table at once under the table
// lock, and one of them killed with SIGKILL in the middle of its run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/testing/test_hook.h"

namespace dbf {
namespace {

// The pad is 40 letters, so a record is 48 bytes (flag 1, WRITER 1, SEQ 6, PAD 40); HeaderCount's
// size check and check.py's `* 40` rely on this value.
constexpr int kPadLength = 40;

// Appends `count` records as the message queue does: the table lock tried
// until it is obtained, append, fields, commit, unlock. Each record carries
// its writer, its sequence number and a pad of the writer's letter, so a torn
// record shows. After each commit one byte goes to `notify` (when >= 0).
int AppendRecords(const std::string& path, char writer, int count, int notify) {
  rt::RecordingHook hook{rt::Value(false)};
  Engine engine(platform::DefaultFileSystem());
  if (!engine.OpenShared(path)) return 10;
  for (int seq = 1; seq <= count; ++seq) {
    while (!engine.LockTable()) std::this_thread::yield();
    if (!engine.Append()) return 11;
    engine.PutField("WRITER", std::string(1, writer));
    engine.PutField("SEQ", std::to_string(seq));
    engine.PutField("PAD", std::string(kPadLength, writer));
    // The commit comes before the unlock, so the record and the header count reach the file before
    // another writer can take the lock.
    engine.CommitAll();
    engine.Unlock();
    // The byte goes out only after commit and unlock, so each byte the parent reads stands for one
    // whole record on disk.
    if (notify >= 0 && write(notify, "+", 1) != 1) return 12;
  }
  engine.Close();
  return hook.errors().empty() ? 0 : 13;
}

pid_t StartWriter(const std::string& path, char writer, int count, int notify = -1) {
  pid_t pid = fork();
  // The child leaves through _exit, which skips atexit handlers and stdio flushing of the state it
  // copied from the test process.
  if (pid == 0) _exit(AppendRecords(path, writer, count, notify));
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A killed child reports 128 plus its signal, as a shell does: SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Census {
  std::map<char, std::vector<int>> sequences;  // writer -> sequence numbers in table order
  int blank = 0;                               // appended, never committed
  int torn = 0;                                // anything else
};

Census CountRecords(Engine& engine) {
  Census census;
  uint32_t count = engine.RecordCount();
  for (uint32_t n = 1; n <= count; ++n) {
    engine.GoTo(n);
    std::string writer = engine.GetField("WRITER").text();
    std::string seq = engine.GetField("SEQ").text();
    std::string pad = engine.GetField("PAD").text();
    // All blanks is a record that Append wrote but no field write ever reached; SEQ is six blanks
    // because the field is six wide.
    if (writer == " " && seq == "      " && pad == std::string(kPadLength, ' ')) {
      ++census.blank;
    } else if (writer != " " && pad == std::string(kPadLength, writer[0])) {
      census.sequences[writer[0]].push_back(std::atoi(seq.c_str()));
    } else {
      ++census.torn;
    }
  }
  return census;
}

uint32_t HeaderCount(const std::string& bytes) {
  uint32_t count = 0;
  // The count is four little-endian bytes at offset 4; the loop starts at the most significant
  // one. For example, 58 02 00 00 gives 0x258 = 600.
  for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<uint8_t>(bytes[4 + i]);
  return count;
}

std::vector<int> OneTo(int n) {
  std::vector<int> all;
  for (int i = 1; i <= n; ++i) all.push_back(i);
  return all;
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.Write(
        "KV2.DBF",
        testing::TableBytes({{"WRITER", 'C', 1}, {"SEQ", 'C', 6}, {"PAD", 'C', kPadLength}}, {}));
  }

  // Every record as python3-dbfread reads it: its count, and whether each
  // record's pad is its writer's letter.
  std::string DbfReadSummary() {
    folder_.Write("check.py",
                  "import dbfread\n"
                  "t = dbfread.DBF('KV2.DBF', load=True)\n"
                  "whole = sum(1 for r in t.records if r['PAD'] == r['WRITER'] * 40)\n"
                  "print(len(t.records), whole)\n");
    std::string command =
        "cd '" + folder_.path().string() + "' && /usr/bin/python3 check.py > summary.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return folder_.Read("summary.txt");
  }

  platform::testing::ScratchFolder folder_;
  std::string path_;
  rt::RecordingHook hook_{rt::Value(false)};
};

TEST_F(ConcurrencyTest, FourWritersAppendEveryRecordWhole) {
  constexpr int kEach = 150;
  const std::string writers = "ABCD";
  std::vector<pid_t> pids;
  for (char writer : writers) pids.push_back(StartWriter(path_, writer, kEach));
  for (pid_t pid : pids) EXPECT_EQ(ExitCode(pid), 0);

  Engine engine(platform::DefaultFileSystem());
  ASSERT_TRUE(engine.OpenShared(path_));
  Census census = CountRecords(engine);
  EXPECT_EQ(engine.RecordCount(), writers.size() * kEach);
  EXPECT_EQ(census.blank, 0);
  EXPECT_EQ(census.torn, 0);
  for (char writer : writers) EXPECT_EQ(census.sequences[writer], OneTo(kEach)) << writer;
  engine.Close();

  std::string bytes = folder_.Read("KV2.DBF");
  // The header is 33 bytes plus 32 per field, 129 for three fields, so 600 records of 48 bytes
  // must fill what follows it.
  EXPECT_EQ(HeaderCount(bytes), (bytes.size() - 33 - 32 * 3) / (1 + 1 + 6 + kPadLength));
  EXPECT_EQ(HeaderCount(bytes), writers.size() * kEach);
  EXPECT_EQ(DbfReadSummary(), "600 600\n");
}

TEST_F(ConcurrencyTest, AKilledWriterLeavesWholeRecordsAndNoLocks) {
  constexpr int kEach = 150;
  int progress[2];
  ASSERT_EQ(pipe(progress), 0);
  // A count this large keeps the victim writing until it is killed; only it reports progress
  // through the pipe.
  pid_t victim = StartWriter(path_, 'V', 1'000'000, progress[1]);
  std::vector<pid_t> survivors;
  for (char writer : std::string("ABC")) survivors.push_back(StartWriter(path_, writer, kEach));

  char byte;
  // Waiting for 20 bytes guarantees at least 20 committed victim records before the kill.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(read(progress[0], &byte, 1), 1);
  kill(victim, SIGKILL);
  EXPECT_EQ(ExitCode(victim), 128 + SIGKILL);
  for (pid_t pid : survivors) EXPECT_EQ(ExitCode(pid), 0) << "they go on after the kill";
  close(progress[0]);
  close(progress[1]);

  Engine engine(platform::DefaultFileSystem());
  ASSERT_TRUE(engine.OpenShared(path_));
  EXPECT_TRUE(engine.LockTable()) << "the victim's locks went with it";
  engine.Unlock();
  Census census = CountRecords(engine);
  EXPECT_EQ(census.torn, 0);
  EXPECT_LE(census.blank, 1) << "at most the one record appended but not committed";
  for (char writer : std::string("ABC")) EXPECT_EQ(census.sequences[writer], OneTo(kEach));
  const std::vector<int>& victims = census.sequences['V'];
  ASSERT_GE(victims.size(), 20u);
  // The victim's numbers must run 1..n with no gap or duplicate: the kill may cut off only its
  // last, uncommitted record.
  EXPECT_EQ(victims, OneTo(static_cast<int>(victims.size())));
  engine.Close();
}

}  // namespace
}  // namespace dbf
