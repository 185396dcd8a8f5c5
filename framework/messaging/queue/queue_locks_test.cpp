// The queue's locks against another handle on "KV2.DBF" that holds them, as
// another process would: taken again for up to two seconds, reported only
// when still refused, and the poll never reading an append that is not yet
// committed.
#include "framework/messaging/queue/queue_locks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/testing/queue_fixture.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

dbf::Engine* holder = nullptr;

class QueueLockTest : public QueueTest {
 protected:
  QueueLockTest() {
    EXPECT_TRUE(holder_.OpenShared(folder_.File("KV2.DBF")));
    holder = &holder_;
    // HOLD(n): the other handle takes the lock of record n, as a peer
    // answering or marking that record would.
    rt::RegisterProcedure("HOLD", [](rt::Args args) {
      holder->GoTo(static_cast<int64_t>(args[0].number()));
      EXPECT_TRUE(holder->LockRecord());
      return rt::Value();
    });
  }
  ~QueueLockTest() override {
    if (releaser_.joinable()) releaser_.join();
    holder_.Close();
    holder = nullptr;
  }

  // Releases the other handle's locks after `delay`, while the test goes on.
  void ReleaseAfter(std::chrono::milliseconds delay) {
    releaser_ = std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      holder_.Unlock();
    });
  }

  // The other handle appends a connect record to Beta under the table lock
  // and keeps the lock; with `commit` false its fields are not yet written.
  void AppendHeld(bool commit) {
    ASSERT_TRUE(holder_.LockTable());
    ASSERT_TRUE(holder_.Append());
    if (!commit) return;
    WriteConnect();
  }
  // Writes and commits the fields of a connect record from Alpha to `target`.
  void WriteConnect(const char* target = "Beta") {
    const char* const kValues[] = {"1", "Alpha", "Slave", "000", target, "FALSE"};
    for (size_t i = 0; i < 6; ++i) {
      holder_.PutField(testing::MessageTableFields()[i].name, kValues[i]);
    }
    holder_.CommitAll();
  }

  dbf::Engine holder_{platform::DefaultFileSystem()};
  std::thread releaser_;
};

TEST_F(QueueLockTest, ALockHeldForAMomentDelaysTheSendAndLosesNothing) {
  Server("Alpha");
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({"B", "C", "D"});
  ASSERT_TRUE(holder_.LockTable());
  ReleaseAfter(std::chrono::milliseconds(300));
  Run("KV_CSD('x')");
  EXPECT_EQ(Records(), (Strings{" |3|Alpha|B|x|         0|FALSE", " |3|Alpha|C|x|         0|FALSE",
                                " |3|Alpha|D|x|         0|FALSE"}));
  EXPECT_TRUE(ConsoleLines().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueLockTest, LocksStillRefusedAfterTwoSecondsAreReportedAndChangeNothingElse) {
  Receiver("Beta", "SEEN('B', KV_RTCON())");
  Poll(1);
  Server("Alpha");
  Connection("C", {"Beta"});
  Select("C");

  // The append of a connect: no record, no connection id.
  ASSERT_TRUE(holder_.LockTable());
  Run("KV_CCONNECT()");
  EXPECT_EQ(ConsoleLines(), Strings{"Lock Process Failed"});
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(Literal(ServerCell(2, server_row::kAcceptedConnections)), "{}");
  EXPECT_EQ(Literal(ServerCell(2, server_row::kCurrentConnection)), "0");
  holder_.Unlock();

  // The accept's record lock: KV_R5 stays, the accept is recorded all the same.
  Run("KV_CCONNECT()");
  Activate(1);
  Run("KV_RECVETO('RV')");
  Veto("RV", "HOLD(1)");
  Veto("RV", "KV_ACCCON()");
  Poll(1);
  EXPECT_EQ(ConsoleLines(), (Strings{"Lock Process Failed", "Lock Process Failed"}));
  EXPECT_EQ(Records(), Strings{" |1|Alpha|Slave|000|Beta|FALSE"});
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{1}");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kCurrentConnection)), "1");
  holder_.Unlock();

  // The deletion mark of a handled record: the handlers have run, the
  // record stays unmarked and the mark has passed it.
  Activate(2);
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({"Beta"});  // Alpha's, in its own process
  Run("KV_CSV('PING')");
  Activate(1);
  Run("KV_RECVETO('NOTHING')");
  Veto("PING", "HOLD(2)");
  Poll(1);
  EXPECT_EQ(ConsoleLines().size(), 3u);
  EXPECT_EQ(Records()[1], " |2|Alpha|Beta|PING|         1|FALSE");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "2");
  EXPECT_EQ(Calls(), Strings{"SEEN('B',.T.)@1"});
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueLockTest, ThePollLeavesAnUncommittedAppendForTheNextPoll) {
  Receiver("Beta", "ACCEPTS()");
  Poll(1);
  AppendHeld(/*commit=*/false);
  Poll(1);
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "0");
  EXPECT_TRUE(Calls().empty());
  WriteConnect();
  holder_.Unlock();
  Poll(1);
  EXPECT_EQ(Calls(), Strings{"ACCEPTS(1)@1"});
  EXPECT_EQ(Records(), Strings{" |1|Alpha|Slave|000|Beta|TRUE"});

  // Committed while the poll waits: read whole in that same poll.
  AppendHeld(/*commit=*/true);
  ReleaseAfter(std::chrono::milliseconds(200));
  Poll(1);
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@1", "ACCEPTS(1)@1"}));
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "2");
  EXPECT_TRUE(ConsoleLines().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueLockTest, ARecordBeforeTheLastIsReadWhileAnotherAppendHoldsTheTableLock) {
  Receiver("Beta", "ACCEPTS()");
  Poll(1);
  ASSERT_TRUE(holder_.LockTable());
  ASSERT_TRUE(holder_.Append());
  WriteConnect("Gamma");
  AppendHeld(/*commit=*/false);

  // Record 1 is committed, as record 2 exists: read without the table lock.
  Poll(1);
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "1");
  EXPECT_TRUE(Calls().empty());

  // Record 2 waits for its commit.
  WriteConnect();
  ReleaseAfter(std::chrono::milliseconds(200));
  Poll(1);
  EXPECT_EQ(Calls(), Strings{"ACCEPTS(1)@1"});
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "2");
  EXPECT_TRUE(ConsoleLines().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
