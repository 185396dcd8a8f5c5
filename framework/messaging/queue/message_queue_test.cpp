// The message queue of server level 2 through call texts, with servers in
// one process that reach each other only through the shared tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbf/engine.h"
#include "framework/core/layout.h"
#include "framework/messaging/queue/queue_records.h"
#include "framework/testing/queue_fixture.h"
#include "framework/testing/queue_tables.h"
#include "platform/file_operations.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

// resize both pads with spaces and cuts, so the result always has exactly width characters, the
// way names read back from fixed-width fields are compared.
std::string Padded(std::string text, size_t width = testing::kNameWidth) {
  text.resize(width, ' ');
  return text;
}

TEST_F(QueueTest, TablesLieInTheSharedFolderAndOnlyOneIsOpenAtATime) {
  dbf::Engine& engine = dbf::DefaultEngine();
  // Opening returns NIL, marks the shared table open and records its alias, and the file opened
  // lies directly in the shared folder.
  EXPECT_EQ(Literal(Run("KV_OVFILE('KV2.DBF')")), "NIL");
  EXPECT_TRUE(Sysmem(sysmem::kSharedTableOpen).logical());
  EXPECT_EQ(Literal(Sysmem(sysmem::kSharedTableAlias)), "'KV2'");
  ASSERT_NE(engine.table(), nullptr);
  EXPECT_EQ(engine.table()->path(),
            folder_.path().string() + platform::PathSeparator() + "KV2.DBF");
  const int shared_area = engine.selected();

  // With a free area selected, a second open does not open KV1: it just selects the area already
  // holding KV2.
  engine.SelectFree();
  Run("KV_OVFILE('KV1.DBF')");  // the open table is selected, whatever is asked for
  EXPECT_EQ(engine.selected(), shared_area);
  EXPECT_EQ(engine.Alias(), "KV2");

  // Closing clears both the open flag and the alias and leaves no table selected.
  EXPECT_EQ(Literal(Run("KV_CVFILE()")), "NIL");
  EXPECT_FALSE(Sysmem(sysmem::kSharedTableOpen).logical());
  EXPECT_EQ(Literal(Sysmem(sysmem::kSharedTableAlias)), "''");
  EXPECT_EQ(engine.table(), nullptr);
  // A second close with nothing open raises no error.
  Run("KV_CVFILE()");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueTest, AnEmptySharedFolderMeansTheRootFolder) {
  // The failed open's file name shows the path built from an empty folder: the separator, then the
  // table name.
  Sysmem(sysmem::kSharedFolder) = "";
  Run("KV_OVFILE('KV2.DBF')");
  ASSERT_EQ(OnlyError(), "21/1001");
  EXPECT_EQ(hook_.errors()[0].file_name.text(),
            std::string(1, platform::PathSeparator()) + "KV2.DBF");
}

TEST_F(QueueTest, AFailedOpenMarksNothingOpenAndItsOperationReadsAndWritesNothing) {
  Receiver("Beta", "ACCEPTS()");
  Server("Alpha");
  Connection("C", {"Beta"});
  Select("C");
  const std::string folder = folder_.path().string();
  // Point the folder at a directory that does not exist, so every open the calls below make fails.
  Sysmem(sysmem::kSharedFolder) = folder + platform::PathSeparator() + "missing";
  // Each call with the number of the server it runs as: Beta, made first, is server 1 and Alpha
  // server 2.
  const struct {
    const char* call;
    int server;
  } kCalls[] = {{"KV_OVFILE('KV2.DBF')", 2},
                {"KV_CCONNECT()", 2},
                {"KV_CSD('x')", 2},
                {"KV_CDISCONNECT()", 2},
                {"KV_ACCCON()", 1},
                {"KV_VSL2DFCA(1)", 1},
                {"KV_CVSER()", 1}};
  // Each of these operations reports just the open failure and leaves the table marked closed.
  for (const auto& c : kCalls) {
    hook_.clear();
    Activate(c.server);
    Run(c.call);
    EXPECT_EQ(OnlyError(), "21/1001") << c.call;
    EXPECT_FALSE(Sysmem(sysmem::kSharedTableOpen).logical()) << c.call;
  }
  // None of them touched the server cells: Beta accepted nothing, Alpha has no current connection
  // and Beta's first poll is still pending.
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{}");
  EXPECT_EQ(Literal(ServerCell(2, server_row::kCurrentConnection)), "0");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kFirstPoll)), ".T.");

  hook_.clear();
  // A folder that is a number rather than a text gives a different error, still with nothing open.
  Sysmem(sysmem::kSharedFolder) = 5;
  Run("KV_OVFILE('KV2.DBF')");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_FALSE(Sysmem(sysmem::kSharedTableOpen).logical());

  hook_.clear();
  // Back in the real folder the open works and the table is empty, so none of the failed calls
  // wrote a record.
  Sysmem(sysmem::kSharedFolder) = folder;
  Run("KV_OVFILE('KV2.DBF')");
  EXPECT_TRUE(Sysmem(sysmem::kSharedTableOpen).logical());
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_TRUE(Records().empty());
}

TEST_F(QueueTest, EveryServerCreatedOnLevelTwoAppendsItsRecordToKv1) {
  // On level 1 creating a server leaves KV1 byte for byte as the fixture made it.
  Run("KV_SVSL('1')");
  Server("Quiet");
  EXPECT_EQ(folder_.Read("KV1.DBF"), testing::ServerTableBytes());
  Run("KV_SVSL('2')");
  // On level 2 each creation appends a record, even for a repeated name, and KV_NEWSERVER writes
  // its own kind and text.
  Server("Alpha");
  Server("Alpha");
  Run("KV_NEWSERVER(' b ', 'Master', '007')");
  EXPECT_EQ(Records("KV1.DBF"),
            (Strings{" |Alpha|Slave|000", " |Alpha|Slave|000", " | b|Master|007"}));
  EXPECT_FALSE(Sysmem(sysmem::kSharedTableOpen).logical());
  // Four servers were made and the last stays active; the shared table is closed again after the
  // appends.
  EXPECT_EQ(Var(var::kActiveServer).number(), 4);
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_TRUE(ConsoleLines().empty());
}

// Alpha (server 1) and Beta (server 2), each with a receive veto, a named
// veto and an input channel; Alpha's connection C lists Beta.
class LifecycleTest : public QueueTest {
 protected:
  LifecycleTest() {
    Receiver("Alpha", "SEEN('A', KV_RTSV(), KV_RTSD())");
    Veto("PONG", "SEEN('A PONG')");
    Inbox();
    Connection("C", {"Beta"});
    Receiver("Beta", "ACCEPTS()");
    Veto("PING", "SEEN('B PING')");
    Inbox();
    // These first polls only set each server's mark at the end of KV2, so later polls see only
    // what a test appends.
    Poll(1);
    Poll(2);
  }
  // Run just after each Receiver, so KV_SICH makes IN the input channel of the server just made.
  static void Inbox() {
    Subshell("MAIL", "BOX", "IN");
    Channel("IN", "MAIL", "BOX", "IN");
    Run("KV_SICH('IN')");
  }
  // Collects value@server for each data-block row in kVars, in row order, so a test sees which
  // server stored which text.
  static std::string DataBlocks() {
    std::string blocks;
    for (const rt::Value& row : Var(var::kVars).Elements()) {
      if (row.At(electron_row::kType).number() == electron_row::kTypeDataBlock) {
        blocks +=
            Literal(row.At(electron_row::kValue)) + "@" + Literal(row.At(electron_row::kServer));
      }
    }
    return blocks;
  }
};

TEST_F(LifecycleTest, ConnectAcceptVetosAndDataBothWaysThenDisconnect) {
  Activate(1);
  Select("C");
  // The connect writes one record per target, and that record's number, 1, becomes Alpha's current
  // connection and enters its accepted list.
  Run("KV_CCONNECT()");
  EXPECT_EQ(Records(), Strings{" |1|Alpha|Slave|000|Beta|FALSE"});
  EXPECT_EQ(Literal(ServerCell(1, server_row::kCurrentConnection)), "1");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{1}");

  // Beta's poll runs its receive veto on the connect, marks the record accepted and takes
  // connection 1 as pending, accepted and current.
  Poll(2);
  EXPECT_EQ(Calls(), Strings{"ACCEPTS(1)@2"});
  EXPECT_EQ(Records(), Strings{" |1|Alpha|Slave|000|Beta|TRUE"});
  EXPECT_EQ(Literal(ServerCell(2, server_row::kPendingConnect)), "1");
  EXPECT_EQ(Literal(ServerCell(2, server_row::kAcceptedConnections)), "{1}");
  EXPECT_EQ(Literal(ServerCell(2, server_row::kCurrentConnection)), "1");
  // Alpha's name comes back padded to the name width, its text padded to the text width.
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'" + Padded("Alpha") + "'}");
  EXPECT_EQ(Literal(Run("KV_GSSNAME()")), "'" + Padded("Alpha") + "'");
  EXPECT_EQ(Literal(Run("KV_GSSEV()")), "'" + Padded("000", testing::kTextWidth) + "'");

  // The peer list is one cell for both servers here; in Alpha's own
  // process it would still hold Alpha's targets.
  Activate(1);
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({"Beta"});
  // A veto send returns NIL like the other sends.
  EXPECT_EQ(Literal(Run("KV_CSV('PING')")), "NIL");
  Run("KV_CSD(' hello B ')");
  CatchUp(2);
  Activate(2);  // Beta answers its peer, Alpha's name as Beta read it
  Run("KV_CSV('PONG')");
  Run("KV_CSD('hello A')");
  CatchUp(1);
  Activate(1);
  // The disconnect goes out last, so Beta handles it after both data blocks.
  Run("KV_CDISCONNECT()");
  CatchUp(2);
  // The disconnect handled by Beta's last catch-up adds no handler call; every call listed came
  // from the connect, vetos and data.
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@2", "ACCEPTS(3)@2", "SEEN('B PING')@2", "ACCEPTS(2)@2",
                              "SEEN('A',.T.,.F.)@1", "SEEN('A PONG')@1", "SEEN('A',.F.,.T.)@1"}));
  // Every handled record ends marked deleted; veto and data records carry connection 1
  // right-aligned in ten characters, and the disconnect has an empty text and flag.
  EXPECT_EQ(
      Records(),
      (Strings{"*|1|Alpha|Slave|000|Beta|TRUE", "*|2|Alpha|Beta|PING|         1|FALSE",
               "*|3|Alpha|Beta| hello B|         1|FALSE", "*|2|Beta|Alpha|PONG|         1|FALSE",
               "*|3|Beta|Alpha|hello A|         1|FALSE", "*|4|Alpha|Beta||         1|"}));
  // Data blocks are stored trimmed: ' hello B ' arrives as 'hello B'.
  EXPECT_EQ(DataBlocks(), "'hello B'@2'hello A'@1");
  // The disconnect empties only the receiver's accepted list.
  EXPECT_EQ(Literal(ServerCell(2, server_row::kAcceptedConnections)), "{}");
  // The sender keeps its connection: its cells do not change on level 2.
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{1}");
  EXPECT_EQ(Literal(Sysmem(sysmem::kSelectedConnection)), "1");
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'" + Padded("Beta") + "'}");
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_TRUE(ConsoleLines().empty());

  // A separate engine reads the disconnect record, number 4, and finds the sender's name padded in
  // KV_R2.
  dbf::Engine reader(platform::DefaultFileSystem());
  ASSERT_TRUE(reader.OpenShared(folder_.File("KV2.DBF")));
  reader.GoTo(4);
  EXPECT_EQ(reader.GetField("KV_R2").text(), Padded("Alpha"));
}

TEST_F(LifecycleTest, ARefusedConnectionsRecordsAreSkippedAndStay) {
  Run("KV_RECVETO('RV')");
  Veto("RV", "REFUSES()");  // Beta now has two receive vetos, both run
  // A connect from Outsider, a name no server here has.
  Append({"1", "Outsider", "Slave", "000", "Beta", "MAYBE"});
  Poll(2);
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@2", "REFUSES(1)@2"}));
  EXPECT_EQ(Records(), Strings{" |1|Outsider|Slave|000|Beta|FALSE"});  // refused last
  // With no matching receive veto and the accepted list emptied, the data record for connection 1
  // below is not taken.
  Run("KV_RECVETO('NONE')");
  ServerCell(2, server_row::kAcceptedConnections) = rt::Value::NewArray();
  Append({"3", "Outsider", "Beta", "data", "         1", "FALSE"});
  Poll(2);
  // It stays unmarked and stores nothing, yet the mark still moves past it to 2.
  EXPECT_EQ(Records()[1], " |3|Outsider|Beta|data|         1|FALSE");
  EXPECT_EQ(DataBlocks(), "");
  EXPECT_EQ(Var(var::kServers).At(2).At(server_row::kPollMark).number(), 2);
}

TEST_F(LifecycleTest, OneConnectToTwoTargetsCarriesTheSecondIdToBoth) {
  Receiver("Gamma", "ACCEPTS()");
  Poll(3);
  Activate(1);
  SetFlags(4, 0, 4);
  // Gamma joins the targets, so the connect below writes two records.
  Run("KV_CONSERVER('Gamma')");
  Select("C");
  Run("KV_CCONNECT()");
  // The current connection is the number of the last connect record written, 2, and both numbers
  // enter the accepted list.
  EXPECT_EQ(Literal(ServerCell(1, server_row::kCurrentConnection)), "2");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{1,2}");
  CatchUp(2);
  CatchUp(3);
  Activate(1);
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({"Beta", "Gamma"});
  Run("KV_CSV('PING')");
  CatchUp(2);
  CatchUp(3);
  // Beta accepted record 1 and Gamma record 2, so only Gamma takes the PING carrying id 2; Beta's
  // copy stays unmarked and no PING veto of Beta runs.
  EXPECT_EQ(Records(), (Strings{" |1|Alpha|Slave|000|Beta|TRUE", " |1|Alpha|Slave|000|Gamma|TRUE",
                                " |2|Alpha|Beta|PING|         2|FALSE",
                                "*|2|Alpha|Gamma|PING|         2|FALSE"}));
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@2", "ACCEPTS(1)@3", "ACCEPTS(3)@3"}));
}

TEST_F(QueueTest, TheFirstPollOnlySetsTheMarkAndEachLaterPollExaminesOneRecord) {
  const Strings connect = {"1", "Alpha", "Slave", "000", "Beta", "FALSE"};
  folder_.Write("KV2.DBF",
                testing::MessageTableBytes({connect, connect, connect, connect, connect}));
  Receiver("Beta", "SEEN('B', KV_SERVERS[KV_AS][28])");
  // The first poll handles nothing and sets the mark to the last record, 5.
  Poll(1);
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "5");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kFirstPoll)), ".F.");
  Append(connect);
  Append(connect);
  // Three polls for two new records: one record each for the first two, nothing for the third, so
  // the receiver sees marks 6 and 7.
  for (int poll = 0; poll < 3; ++poll) Poll(1);
  EXPECT_EQ(Calls(), (Strings{"SEEN('B',6)@1", "SEEN('B',7)@1"}));
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "7");

  // A shorter table in its place: the mark goes on past its end.
  folder_.Write("KV2.DBF", testing::MessageTableBytes({connect, connect, connect}));
  // The mark keeps counting, 7 to 9, without handling anything or raising an error.
  Poll(1);
  Poll(1);
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "9");
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_TRUE(hook_.errors().empty());
}

// A server that sends before it has ever polled starts polling at its first
// record: the answer written before its first poll reaches it, and the
// record older than its send does not.
TEST_F(QueueTest, AnAnswerWrittenBeforeTheSendersFirstPollIsNotLost) {
  // Record 1 addresses Alpha before Alpha has ever polled.
  Append({"1", "Old", "Slave", "000", "Alpha", "FALSE"});
  Receiver("Alpha", "ACCEPTS()");
  Subshell("MAIL", "BOX", "IN");
  Channel("IN", "MAIL", "BOX", "IN");
  Run("KV_SICH('IN')");
  Connection("C", {"Beta"});
  Receiver("Beta", "ACCEPTS()");
  Poll(2);
  Activate(1);
  Select("C");
  // Sending sets Alpha's mark to the record before its connect, 1, and ends its first poll, so
  // record 1 is never handled.
  Run("KV_CCONNECT()");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kPollMark)), "1");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kFirstPoll)), ".F.");
  Poll(2);
  // The answer written after Alpha's mark reaches Alpha on its catch-up, as its only data block.
  Run("KV_CSD('answer')");
  CatchUp(1);
  EXPECT_EQ(Calls(), (Strings{"ACCEPTS(1)@2", "ACCEPTS(2)@1"}));
  ASSERT_EQ(Var(var::kVars).Len(), 1u);
  EXPECT_EQ(Literal(Var(var::kVars).At(1).At(electron_row::kValue)), "'answer'");
  EXPECT_EQ(Records().back().front(), '*');
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueTest, ARecordIsAddressedToEveryServerWhoseNameItBeginsWith) {
  // Each case: a server name, a target field, and whether both the connect and the data record
  // reach that server.
  const struct {
    const char* server;
    const char* field;
    bool taken;
  } kCases[] = {
      {"Server1", "SERVER10", true},
      {"Server10", "Server1", false},
      {" server1 ", " Server1", true},
      {"", "Anyone", true},
      {"Beta", "", false},
      {"Beta", "\tbeta  x", true},
      {"Beta", "Bet", false},
  };
  // The trimmed field must begin with the trimmed name, case ignored: SERVER10 begins with Server1
  // but Server1 not with Server10, an empty name takes any field and an empty field matches no
  // named server.
  for (const auto& c : kCases) {
    // Each case starts afresh from KV_ON back on level 2, with the shared folder set again and the
    // call log emptied.
    Run("KV_ON()");
    Run("KV_SVSL('2')");
    Sysmem(sysmem::kSharedFolder) = folder_.path().string();
    Calls().clear();
    Receiver(c.server, "SEEN('taken')");
    // Connection 1 is accepted beforehand, so the data record is taken whenever the connect is.
    ServerCell(1, server_row::kAcceptedConnections) = rt::Value::ArrayOf({1});
    // The first poll only sets the mark; the next two handle the connect and the data record.
    Poll(1);
    Append({"1", "Alpha", "Slave", "000", c.field, "FALSE"});
    Append({"3", "Alpha", c.field, "data", "1", "FALSE"});
    Poll(1);
    Poll(1);
    EXPECT_EQ(Calls().size(), c.taken ? 2u : 0u) << c.server << " / " << c.field;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueTest, ReceiveVetosMatchByExactTrimmedNameAndAllOfThemRun) {
  Server("Beta");
  // The receive veto name ' rv ' matches vetos whose trimmed name is RV in any case: RV, 'rv  '
  // and ' RV', not RVX or R, and all three run in the order defined.
  Run("KV_RECVETO(' rv ')");
  Veto("RV", "SEEN(1)");
  Veto("rv  ", "SEEN(2)");
  Veto("RVX", "SEEN(3)");
  Veto(" RV", "SEEN(4)");
  Veto("R", "SEEN(5)");
  Poll(1);
  Append({"1", "Alpha", "Slave", "000", "Beta", "FALSE"});
  Poll(1);
  EXPECT_EQ(Calls(), (Strings{"SEEN(1)@1", "SEEN(2)@1", "SEEN(4)@1"}));

  Calls().clear();
  // An empty receive veto name matches both the empty and the all-blank veto name.
  Run("KV_RECVETO('')");
  Veto("", "SEEN('empty')");
  Veto("  ", "SEEN('blank')");
  Append({"1", "Alpha", "Slave", "000", "Beta", "FALSE"});
  Poll(1);
  EXPECT_EQ(Calls(), (Strings{"SEEN('empty')@1", "SEEN('blank')@1"}));
}

TEST_F(QueueTest, TheNamedVetoIsTheLastWhoseNameBeginsWithTheTrimmedVetoText) {
  Server("Beta");
  Veto("GO", "SEEN('GO')");
  Veto("GOTO", "SEEN('GOTO')");
  Veto("STOP", "SEEN('STOP')");
  // Connection 7 is accepted, so each veto record below is taken.
  ServerCell(1, server_row::kAcceptedConnections) = rt::Value::ArrayOf({7});
  Poll(1);
  // With case ignored, the veto text is trimmed and the last veto defined whose name begins with
  // it runs: GO and GOT pick GOTO over GO, and an empty text begins every name and picks STOP.
  const struct {
    const char* veto;
    const char* runs;
  } kCases[] = {{"GO", "SEEN('GOTO')@1"},
                {"  go  ", "SEEN('GOTO')@1"},
                {"", "SEEN('STOP')@1"},
                {"GOT", "SEEN('GOTO')@1"},
                {"S", "SEEN('STOP')@1"}};
  for (const auto& c : kCases) {
    Calls().clear();
    Append({"2", "Alpha", "Beta", c.veto, "         7", "FALSE"});
    Poll(1);
    EXPECT_EQ(Calls(), Strings{c.runs}) << c.veto;
    EXPECT_EQ(Records().back().front(), '*') << c.veto;
  }
  Calls().clear();
  // A text no veto name begins with runs nothing, yet the record is still marked deleted.
  Append({"2", "Alpha", "Beta", "NONE", "         7", "FALSE"});
  Poll(1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Records().back().front(), '*');
}

TEST_F(QueueTest, DataIsStoredTrimmedThroughTheInputChannelOrNotAtAll) {
  Server("Beta");
  Subshell("MAIL", "BOX", "IN");
  Channel("INBOX", "MAIL", "BOX", "IN");
  // 'in' picks the channel INBOX: the input channel is matched by its beginning, without regard to
  // case.
  Run("KV_SICH('in')");
  ServerCell(1, server_row::kAcceptedConnections) = rt::Value::ArrayOf({7});
  Poll(1);
  Append({"3", "Alpha", "Beta", "  two words  ", "         7", "FALSE"});
  Poll(1);
  // With an input channel name that matches no channel the next data block is dropped, though its
  // record is still marked deleted.
  Run("KV_SICH('OTHER')");
  // An unpadded id, '7', is read as 7 too.
  Append({"3", "Alpha", "Beta", "lost", "7", "FALSE"});
  Poll(1);
  ASSERT_EQ(Var(var::kVars).Len(), 1u);
  // Only the first text is stored, trimmed of its blanks.
  EXPECT_EQ(Literal(Var(var::kVars).At(1)), "{1,1,1,1,1,2,'DATA_BLOCK','two words'}");
  EXPECT_EQ(Records().front().front(), '*');
  EXPECT_EQ(Records().back().front(), '*');
  // Handling the data sets Beta's current connection and peer names from the record.
  EXPECT_EQ(Literal(ServerCell(1, server_row::kCurrentConnection)), "7");
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'" + Padded("Alpha") + "'}");
}

TEST_F(QueueTest, TheConnectionIdIsTheConnectRecordNumberRightAlignedInTenCharacters) {
  const Strings other = {"2", "X", "Y", "V", "1", "FALSE"};
  // Six records exist first, so the connect is record 7 and the veto carries 7.
  folder_.Write("KV2.DBF", testing::MessageTableBytes({other, other, other, other, other, other}));
  Server("Alpha");
  Connection("C", {"Beta"});
  Select("C");
  Run("KV_CCONNECT()");
  Run("KV_CSV('V')");
  EXPECT_EQ(Records()[7], " |2|Alpha|Beta|V|         7|FALSE");

  // ConnectionIdOf skips leading blanks and reads the digits that follow up to the first
  // non-digit; an empty text, a leading letter or a minus sign give 0, and a number is taken as it
  // is.
  const struct {
    rt::Value field;
    double id;
  } kReads[] = {{"         7", 7}, {"7", 7},   {"  12ab 3", 12},   {"", 0},
                {"x7", 0},         {" -7", 0}, {"0000000042", 42}, {rt::Value(9.0), 9}};
  for (const auto& c : kReads) EXPECT_EQ(ConnectionIdOf(c.field), c.id) << Literal(c.field);
  // Right-aligned in ten characters; a ten-digit id fills the field.
  EXPECT_EQ(ConnectionIdText(1234567890), "1234567890");
  EXPECT_EQ(ConnectionIdText(0), "         0");
}

TEST_F(QueueTest, TheAcceptedListAndTheDisconnectOfAConnectionId) {
  const Strings connect = {"1", "Alpha", "Slave", "000", "Beta", "TRUE"};
  folder_.Write("KV2.DBF", testing::MessageTableBytes({connect, connect, connect, connect}));
  // USERS.DBF stands for a program's own table in the work-area check below.
  folder_.Write("USERS.DBF", testing::MessageTableBytes({connect, connect}));
  Server("Beta");
  // With no accepted list set, 3 is not accepted.
  EXPECT_EQ(Literal(Run("KV_VSL2ICA(3)")), ".F.");
  // The list may hold an id twice.
  ServerCell(1, server_row::kAcceptedConnections) = rt::Value::ArrayOf({3, 7, 3});
  EXPECT_EQ(Literal(Run("KV_VSL2ICA(7)")), ".T.");
  EXPECT_EQ(Literal(Run("KV_VSL2ICA(4)")), ".F.");
  // The text '7' is not taken for the number 7.
  EXPECT_EQ(Literal(Run("KV_VSL2ICA('7')")), ".F.");

  // Called by a program with a table of its own selected: that table is
  // left alone.
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.SelectFree();
  ASSERT_TRUE(engine.OpenShared(folder_.File("USERS.DBF")));
  engine.GoTo(2);
  const int users = engine.selected();
  // Disconnecting 3 removes each 3 from the list and marks the connect record numbered 3 deleted,
  // leaving the other records as they were.
  EXPECT_EQ(Literal(Run("KV_VSL2DFCA(3)")), "NIL");
  EXPECT_EQ(Literal(ServerCell(1, server_row::kAcceptedConnections)), "{7}");
  EXPECT_EQ(Records(), (Strings{" |1|Alpha|Slave|000|Beta|TRUE", " |1|Alpha|Slave|000|Beta|TRUE",
                                "*|1|Alpha|Slave|000|Beta|TRUE", " |1|Alpha|Slave|000|Beta|TRUE"}));
  // The program's table is still selected on its record 2, undeleted, and the shared table is
  // closed.
  ASSERT_TRUE(engine.SelectAlias("USERS"));
  EXPECT_EQ(engine.selected(), users);
  EXPECT_EQ(engine.RecordNumber(), 2u);
  EXPECT_FALSE(engine.Deleted());
  EXPECT_FALSE(Sysmem(sysmem::kSharedTableOpen).logical());
  EXPECT_TRUE(hook_.errors().empty());
}

// WHERE(): records the selected work area's alias and record and the poll
// cells as a handler finds them.
rt::Value Where(rt::Args) {
  dbf::Engine& engine = dbf::DefaultEngine();
  testing::Calls().push_back("WHERE " + engine.Alias() + "@" +
                             std::to_string(engine.RecordNumber()) + " " +
                             testing::Literal(Sysmem(sysmem::kInsidePoll)) +
                             testing::Literal(Sysmem(sysmem::kSavedAlias)) +
                             testing::Literal(Sysmem(sysmem::kSavedRecord)));
  return rt::Value();
}

TEST_F(QueueTest, HandlersFindTheUsersWorkAreaAndThePollLeavesItSelected) {
  rt::RegisterProcedure("WHERE", Where);
  Receiver("Beta", "WHERE()");
  Veto("GO", "WHERE()");
  ServerCell(1, server_row::kAcceptedConnections) = rt::Value::ArrayOf({1});
  dbf::Engine& engine = dbf::DefaultEngine();
  // The program's table sits in area 3 on record 2 before the poll.
  engine.Select(3);
  ASSERT_TRUE(
      engine.OpenShared(folder_.Write("USERS.DBF", testing::MessageTableBytes({{}, {}, {}}))));
  engine.GoTo(2);
  Poll(1);
  Append({"1", "Alpha", "Slave", "000", "Beta", "FALSE"});
  Append({"2", "Alpha", "Beta", "GO", "1", "FALSE"});
  Poll(1);
  Poll(1);
  // The receive veto runs for the connect and for the veto record, and the named veto GO once;
  // each handler sees the program's table on record 2, the poll flag set and that alias and record
  // saved.
  EXPECT_EQ(Calls(), Strings(3, "WHERE USERS@2 .T.'USERS'2"));
  // Afterwards the same area and record are selected and the poll cells are cleared.
  EXPECT_EQ(engine.selected(), 3);
  EXPECT_EQ(engine.RecordNumber(), 2u);
  EXPECT_EQ(Literal(Sysmem(sysmem::kInsidePoll)) + Literal(Sysmem(sysmem::kSavedAlias)) +
                Literal(Sysmem(sysmem::kSavedRecord)),
            ".F.''0");
  EXPECT_EQ(Records()[1].front(), '*');
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueTest, ATextLongerThanItsFieldIsWrittenCutWithOneLineNamingTheField) {
  // A KV2 whose text field KV_R3 is only 10 wide.
  folder_.Write("KV2.DBF", dbf::testing::TableBytes({{"OP_CODE", 'C', 1},
                                                     {"KV_R1", 'C', 30},
                                                     {"KV_R2", 'C', 12},
                                                     {"KV_R3", 'C', 10},
                                                     {"KV_R4", 'C', 10},
                                                     {"KV_R5", 'C', 5}},
                                                    {}));
  Server("Alpha");
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({Padded("Beta")});  // as an accept leaves it
  // Only trailing blanks pass the width here, and no line is written.
  Run("KV_CSD('0123456789   ')");
  EXPECT_TRUE(ConsoleLines().empty());
  // Thirteen visible characters are cut to ten with one console line naming field and table, so
  // both records end up the same.
  Run("KV_CSD('0123456789ABC')");
  EXPECT_EQ(ConsoleLines(),
            Strings{"Text of 13 characters cut to the 10 of field KV_R3 in KV2: widen the field"});
  // The id is 0, as Alpha has no current connection.
  EXPECT_EQ(Records(), (Strings{" |3|Alpha|Beta|0123456789|         0|FALSE",
                                " |3|Alpha|Beta|0123456789|         0|FALSE"}));
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(QueueTest, AValueThatIsNotATextRaisesTheDataTypeErrorAndWritesNoRecord) {
  Server("Alpha");
  Sysmem(sysmem::kPeerNames) = rt::Value::ArrayOf({"Beta", 7, "Gamma"});
  // A number as data gives one data-type error per target, Beta, 7 and Gamma, and writes no
  // record.
  Run("KV_CSD(5)");
  ASSERT_EQ(hook_.errors().size(), 3u);
  for (const rt::Error& error : hook_.errors()) EXPECT_EQ(error.gen_code, rt::kGenDataType);
  hook_.clear();
  // A veto text goes to the text targets with id 0, and only the target 7 raises an error.
  Run("KV_CSV('GO')");
  EXPECT_EQ(OnlyError(), "33/1020");  // the target 7
  EXPECT_EQ(Records(),
            (Strings{" |2|Alpha|Beta|GO|         0|FALSE", " |2|Alpha|Gamma|GO|         0|FALSE"}));
}

}  // namespace
}  // namespace kv
