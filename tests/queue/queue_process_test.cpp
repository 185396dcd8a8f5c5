// The message queue between real processes on one shared folder: a whole
// connection between two programs, four senders and one receiver at once
// (also with a sender killed in the middle), and records that another
// program appends. Every table is read back by the engine and by
// python3-dbfread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dbf/engine.h"
#include "framework/testing/queue_fixture.h"
#include "framework/testing/queue_tables.h"
#include "platform/testing/scratch_folder.h"
#include "tests/queue/peer_processes.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

using peer::ExitCode;

// Starts queue_peer with `args`, its standard output going to `output`.
pid_t StartPeer(const Strings& args, const std::string& output) {
  // No folder argument, so the child stays in the test's working folder; queue_peer gets the
  // shared folder among its args instead.
  return peer::StartPeer(QUEUE_PEER, args, output);
}

Strings Lines(const std::string& text) { return peer::NonEmptyLines(text); }

// The live records of a table, then the deleted ones, each as the engine
// reader of QueueTest shows them, as python3-dbfread reads them.
std::string DbfRead(const platform::testing::ScratchFolder& folder, const std::string& file) {
  // Live records print first, then deleted ones, the order LiveThenDeleted builds; values are
  // printed unstripped, so padded fields must match the engine reader's text exactly.
  folder.Write("dbfread_records.py",
               "import sys, dbfread\n"
               "t = dbfread.DBF(sys.argv[1], load=True, char_decode_errors='strict')\n"
               "for flag, records in ((' ', t.records), ('*', t.deleted)):\n"
               "    for r in records:\n"
               "        print('|'.join([flag] + [str(v) for v in r.values()]))\n");
  // The script runs inside the shared folder so `file` can be a bare table name; stderr goes into
  // dbfread.txt too, so a failing import shows in the expectation message.
  const std::string command = "cd '" + folder.path().string() +
                              "' && /usr/bin/python3 dbfread_records.py " + file +
                              " > dbfread.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << folder.Read("dbfread.txt");
  return folder.Read("dbfread.txt");
}

// Reorders flag-prefixed records with live (' ') ones first, each group keeping its order: {"*|a",
// " |b"} gives " |b\n*|a\n". A record starting with any other character is dropped, and each
// record must be non-empty since front() reads its first character.
std::string LiveThenDeleted(const Strings& records) {
  std::string text;
  for (char flag : {' ', '*'}) {
    for (const std::string& record : records) {
      if (record.front() == flag) text += record + "\n";
    }
  }
  return text;
}

class QueueProcessTest : public QueueTest {
 protected:
  std::string Output(const std::string& name) const { return folder_.File(name + ".txt"); }
  Strings OutputLines(const std::string& name) const { return Lines(folder_.Read(name + ".txt")); }

  // Polls every 5 ms for a marker a peer writes; on the 60 s limit ASSERT_LT returns only from
  // this helper, so the caller carries on and fails later.
  void AwaitFile(const std::string& name) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(folder_.path() / name)) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "no " << name;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  // /usr/bin/python3 with python3-dbf, in the shared folder.
  void Python(const std::string& script) const {
    // script.py and script.txt are overwritten on each call, so a failure message shows only that
    // call's output.
    folder_.Write("script.py", script);
    const std::string command =
        "cd '" + folder_.path().string() + "' && /usr/bin/python3 script.py > script.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << folder_.Read("script.txt");
  }
};

TEST_F(QueueProcessTest, TwoProgramsConnectExchangeVetosAndDataBothWaysAndDisconnect) {
  // Beta starts first, but Alpha itself waits for Beta-ready before connecting, so the start order
  // is not what sequences them.
  const pid_t beta = StartPeer({"beta", folder_.path().string()}, Output("beta"));
  const pid_t alpha = StartPeer({"alpha", folder_.path().string()}, Output("alpha"));
  EXPECT_EQ(ExitCode(alpha), 0);
  EXPECT_EQ(ExitCode(beta), 0);
  // Server names show padded to 30 characters inside the quotes: 5 letters plus 25 blanks.
  const std::string alpha_padded = "'Alpha" + std::string(25, ' ') + "'";
  EXPECT_EQ(OutputLines("alpha"), (Strings{"NOTE 'A recv' .F. .T. .F.", "NOTE 'A veto PONG'",
                                           "NOTE 'A recv' .F. .F. .T.", "data hello Alpha"}));
  EXPECT_EQ(OutputLines("beta"),
            (Strings{"NOTE accepts " + alpha_padded, "NOTE 'B veto PING' {" + alpha_padded + "}",
                     "data hello Beta"}));

  // Every message record ends deleted ('*'), in the order Alpha connects (1), sends the PING veto
  // (2) and data (3), Beta answers PONG and data, and Alpha disconnects (4).
  const Strings records = {"*|1|Alpha|Slave|000|Beta|TRUE",
                           "*|2|Alpha|Beta|PING|         1|FALSE",
                           "*|3|Alpha|Beta|hello Beta|         1|FALSE",
                           "*|2|Beta|Alpha|PONG|         1|FALSE",
                           "*|3|Beta|Alpha|hello Alpha|         1|FALSE",
                           "*|4|Alpha|Beta||         1|"};
  EXPECT_EQ(Records(), records);
  EXPECT_EQ(DbfRead(folder_, "KV2.DBF"), LiveThenDeleted(records));
  Strings servers = Records("KV1.DBF");
  // The two servers register from separate processes in no fixed order, so the list is sorted
  // before comparing.
  std::sort(servers.begin(), servers.end());
  EXPECT_EQ(servers, (Strings{" |Alpha|Slave|000", " |Beta|Slave|000"}));
  EXPECT_EQ(DbfRead(folder_, "KV1.DBF"), LiveThenDeleted(Records("KV1.DBF")));
}

// Four senders, each of 2,000 data records unless `victim_count` says more
// for the fourth, and one receiver. With `kill_victim` the fourth sender is
// killed with SIGKILL once 3,000 records are in the table.
class LoadTest : public QueueProcessTest {
 protected:
  static constexpr int kEach = 2000;
  static constexpr const char* kSenders[] = {"S1", "S2", "S3", "S4"};

  void RunLoad(bool kill_victim) {
    // The receiver must be polling before any sender connects, hence the wait for Sink-ready; the
    // victim gets a count of 1,000,000 so it is still sending when killed.
    const pid_t receiver = StartPeer({"receive", folder_.path().string(), "Sink"}, Output("Sink"));
    AwaitFile("Sink-ready");
    std::vector<pid_t> senders;
    for (const char* name : kSenders) {
      const bool victim = kill_victim && std::string(name) == "S4";
      senders.push_back(StartPeer({"send", folder_.path().string(), name,
                                   std::to_string(victim ? 1'000'000 : kEach), "Sink"},
                                  Output(name)));
    }
    if (kill_victim) {
      // A separate engine handle watches KV2.DBF; 3000 counts every record the senders have
      // appended together, connect records included.
      dbf::Engine counter(platform::DefaultFileSystem());
      ASSERT_TRUE(counter.OpenShared(folder_.File("KV2.DBF")));
      while (counter.RecordCount() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      kill(senders.back(), SIGKILL);
    }
    // Every sender must have ended before senders-done is written, since the receiver stops only
    // after that marker and a poll that found nothing new.
    for (size_t i = 0; i < senders.size(); ++i) {
      EXPECT_EQ(ExitCode(senders[i]), kill_victim && i == 3 ? 128 + SIGKILL : 0) << kSenders[i];
    }
    folder_.Write("senders-done", "");
    EXPECT_EQ(ExitCode(receiver), 0);
  }

  // Each sender's delivered sequence numbers, in the order received.
  std::map<std::string, std::vector<int>> Delivered() const {
    // Parses lines "data NAME N": "data S2 17" gives blank 7, name "S2", number 17. blank == 4
    // means the last space is the one after "data", a line with no sequence number, so it is
    // skipped.
    std::map<std::string, std::vector<int>> delivered;
    for (const std::string& line : OutputLines("Sink")) {
      const size_t blank = line.rfind(' ');
      if (line.rfind("data ", 0) != 0 || blank == 4) continue;
      delivered[line.substr(5, blank - 5)].push_back(std::atoi(line.c_str() + blank + 1));
    }
    return delivered;
  }

  // Counts the sender's "Lock Process Failed" lines; the tests require delivered records plus this
  // count to equal kEach.
  int Reported(const std::string& sender) const {
    const Strings lines = OutputLines(sender);
    return static_cast<int>(std::count(lines.begin(), lines.end(), "Lock Process Failed"));
  }

  // No error in any program's output.
  void ExpectNoErrors() const {
    for (const char* name : {"Sink", "S1", "S2", "S3", "S4"}) {
      for (const std::string& line : OutputLines(name)) {
        // rfind(x, 0) returns 0 only when the line starts with x, so these reject lines beginning
        // with "error" or "timeout".
        EXPECT_NE(line.rfind("error", 0), 0u) << name << ": " << line;
        EXPECT_NE(line.rfind("timeout", 0), 0u) << name << ": " << line;
      }
    }
  }
};

// True when each number is strictly greater than the one before, so a repeat or a reordering
// fails: {1, 2, 2} fails at the pair 2, 2. An empty sequence passes.
bool InOrderOnce(const std::vector<int>& sequence) {
  return std::adjacent_find(sequence.begin(), sequence.end(), std::greater_equal<int>()) ==
         sequence.end();
}

TEST_F(LoadTest, FourSendersAtOnceLoseNothingSilently) {
  RunLoad(/*kill_victim=*/false);
  ExpectNoErrors();
  const auto delivered = Delivered();
  int total = 0;
  for (const char* sender : kSenders) {
    const std::vector<int>& got =
        delivered.count(sender) ? delivered.at(sender) : std::vector<int>();
    EXPECT_TRUE(InOrderOnce(got)) << sender;
    EXPECT_EQ(static_cast<int>(got.size()) + Reported(sender), kEach) << sender;
    total += static_cast<int>(got.size());
  }
  dbf::Engine reader(platform::DefaultFileSystem());
  ASSERT_TRUE(reader.OpenShared(folder_.File("KV2.DBF")));
  // total + 4 is every delivered data record plus the one connect record each sender appends.
  EXPECT_EQ(reader.RecordCount(), static_cast<uint32_t>(total + 4));
  std::string dbfread = DbfRead(folder_, "KV2.DBF");
  EXPECT_EQ(static_cast<int>(Lines(dbfread).size()), total + 4);
}

TEST_F(LoadTest, ASenderKilledInTheMiddleLosesNoneOfTheOthersAndLeavesTheTableReadable) {
  RunLoad(/*kill_victim=*/true);
  ExpectNoErrors();
  const auto delivered = Delivered();
  for (const char* sender : {"S1", "S2", "S3"}) {
    const std::vector<int>& got = delivered.at(sender);
    EXPECT_TRUE(InOrderOnce(got)) << sender;
    EXPECT_EQ(static_cast<int>(got.size()) + Reported(sender), kEach) << sender;
  }
  ASSERT_TRUE(delivered.count("S4"));
  EXPECT_TRUE(InOrderOnce(delivered.at("S4")));
  EXPECT_GT(delivered.at("S4").size(), 0u);

  // Readable whole by both readers; at most one record, the one the victim
  // was appending, is blank.
  const Strings records = Records();
  EXPECT_EQ(DbfRead(folder_, "KV2.DBF"), LiveThenDeleted(records));
  // A record cut off by SIGKILL during its append reads with every field blank; at most one such
  // record may exist.
  EXPECT_LE(std::count(records.begin(), records.end(), " |||||"), 1);
}

TEST_F(QueueProcessTest, ARecordAppendedByAnotherProgramIsExaminedLikeOurs) {
  // Here the receiving server runs inside the test process; only the program that appends is
  // outside it.
  Receiver("Beta", "ACCEPTS()");
  Subshell("MAIL", "BOX", "IN");
  Channel("IN", "MAIL", "BOX", "IN");
  Run("KV_SICH('IN')");
  Poll(1);
  const std::string append =
      "import dbf\n"
      "t = dbf.Table('KV2.DBF')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(%s)\n"
      "t.close()\n";
  auto python_append = [&](const std::string& record) {
    std::string script = append;
    script.replace(script.find("%s"), 2, record);
    Python(script);
  };
  python_append("('1', 'Outsider', 'Slave', '000', 'Beta', 'FALSE')");
  Poll(1);
  // The data text is padded with blanks here; the expected value shows it stored trimmed.
  python_append("('3', 'Outsider', 'Beta', ' from python ', '         1', 'FALSE')");
  Poll(1);
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@1", "ACCEPTS(2)@1"}));
  EXPECT_EQ(Literal(Var(var::kVars).At(1).At(electron_row::kValue)), "'from python'");
  const Strings records = {" |1|Outsider|Slave|000|Beta|TRUE",
                           "*|3|Outsider|Beta|from python|1|FALSE"};  // it trims what it stores
  EXPECT_EQ(Records(), records);
  EXPECT_EQ(DbfRead(folder_, "KV2.DBF"), LiveThenDeleted(records));
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
