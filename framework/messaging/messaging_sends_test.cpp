/*
 * Checks the in-process behaviour of the sends in messaging_sends.h. Each test builds servers,
 * connections, vetos and channels through the MessagingTest helpers, runs script calls with Run,
 * and compares three things: the handler calls recorded in Calls(), each tagged after "@" with the
 * server active when it ran; the cells of KV_SYSMEM, KV_SERVERS and KV_VARS; and the errors
 * gathered in hook_. Servers are numbered in the order they are added, and Veto, Connection,
 * KV_RECVETO and the like act on the server added or activated last, so the order of each test's
 * setup decides who owns what.
 */
#include "framework/messaging/messaging_sends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/messaging_fixture.h"
#include "runtime/error.h"

namespace kv {
namespace {

using SendsTest = MessagingTest;

TEST_F(SendsTest, SelectsTheFirstConnectionOfAnyServerWhoseFourNamesBeginWithTheArguments) {
  // Runs before any server exists: with no connection rows, KV_SCC finds nothing and answers false
  // without raising.
  EXPECT_FALSE(Run("KV_SCC('', '', '', '')").logical());  // no connection yet
  Server("A");
  Connection("DATA2", "S", "SS", "V", {});
  Connection("DATA", "S", "SS", "V", {});
  Server("B");
  Connection("Other", "Sh", "Sub", "Var", {});
  // The active server does not narrow the search: row 3 belongs to B and is still reachable with
  // server 1 active.
  Activate(1);
  // Row 1 is DATA2, so 'DATA' takes row 1 by prefix before the exact row 2. Lower case matches
  // after upper-casing, ' DATA' fails because nothing is trimmed, and an empty argument matches
  // every name. A false result leaves cell 23 as the previous case set it, so 'DATA2X' keeps the 3
  // of 'Oth'.
  const struct {
    const char* call;
    bool selected;
    int row;  // cell 23 afterwards
  } kCases[] = {
      {"KV_SCC('DATA', 'S', 'SS', 'V')", true, 1},
      {"KV_SCC('oth', 's', 'SU', 'v')", true, 3},
      {"KV_SCC('data', 's', 'ss', 'v')", true, 1},
      {"KV_SCC('DATA', 'S', 'SS', 'X')", false, 1},
      {"KV_SCC('OTHER', 'SH', 'SUB', 'VARS')", false, 1},
      {"KV_SCC(' DATA', '', '', '')", false, 1},
      {"KV_SCC('', '', '', '')", true, 1},
      {"KV_SCC('Oth', '', '', '')", true, 3},
      {"KV_SCC('DATA2X', '', '', '')", false, 3},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Run(c.call).logical(), c.selected) << c.call;
    EXPECT_EQ(Sysmem(sysmem::kSelectedConnection).number(), c.row) << c.call;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, SelectingRaisesForNamesThatAreNotTextsOnlyWhereTheyAreCompared) {
  Server("A");
  SetFlags(4, 0, 4);
  // The new connection's shell, subshell and variable names keep their initial 0, so only a
  // comparison that reaches them can raise.
  Run("KV_NEWCONNECTION('half')");
  Run("KV_NEWATOM('Z')");  // shell, subshell and variable still 0
  Connection("Y", {});
  EXPECT_TRUE(Run("KV_SCC('Y', 'Y', 'Y', 'Y')").logical());  // row 1 fails on its atom
  EXPECT_TRUE(hook_.errors().empty());
  // Row 1's atom 'Z' matches, so its shell 0 is compared and raises once; the false result shows
  // that row 1 was not selected.
  EXPECT_FALSE(Run("KV_SCC('Z', 'S', 'SS', 'V')").logical());
  EXPECT_EQ(OnlyError(), "1/1100");  // the shell of row 1; row 2 fails on its atom
  hook_.clear();
  Run("KV_SCC(5, 'Y', 'Y', 'Y')");  // row 1's atom and shell, row 2's atom
  ASSERT_EQ(hook_.errors().size(), 3u);
  // A number argument is no text either, so each of the three errors carries the same sub-code as
  // the 0 cells above.
  for (const rt::Error& error : hook_.errors()) EXPECT_EQ(error.sub_code.number(), 1100);
}

// Servers whose names the three target lookups tell apart, each with a
// receive veto handler that says who it is.
class TargetLookupTest : public MessagingTest {
 protected:
  // Servers 2 to 4 get three names close to the connection's only target 'Server1', so the server
  // a send reaches shows which lookup rule it used.
  TargetLookupTest() {
    Server("S");
    Connection("C", {"Server1"});
    for (const char* name : {" server1 ", "Server10", "Server1"}) {
      Server(name);
      Run("KV_RECVETO('RV')");
      Veto("RV", std::string("SEEN('") + name + "')");
    }
    Activate(1);
    // Set directly so that KV_CONACC lets KV_CSV and KV_CSD through; connecting never sets it.
    ServerCell(1, server_row::kConnectionAccepted) = true;
    Select("C");
  }
};

TEST_F(TargetLookupTest, ConnectMatchesTrimmedAndExactVetosAndDataByPrefix) {
  // Connect compares whole names, trimmed and upper-cased, so ' server1 ' (row 2) is the first to
  // equal SERVER1. Vetos and data compare upper-cased prefixes without trimming, so the leading
  // space rules out row 2 and 'Server10' (row 3) comes first; row 4's exact name is never reached.
  // Row 3 has no veto 'none' and no channel, so only its receive veto shows.
  const struct {
    const char* send;
    const char* reached;
  } kCases[] = {
      {"KV_CCONNECT()", "SEEN(' server1 ')@2"},
      {"KV_CSV('none')", "SEEN('Server10')@3"},
      {"KV_CSD(1)", "SEEN('Server10')@3"},
  };
  for (const auto& c : kCases) {
    Calls().clear();
    Run(c.send);
    EXPECT_EQ(Calls(), Strings{c.reached}) << c.send;
  }
  // Every send makes the sender active again, whichever target ran last.
  EXPECT_EQ(Run("KV_AS").number(), 1);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, TheAcceptReachesTheFirstServerWhoseNameBeginsWithTheSourceName) {
  Server("PQ");
  Server("P");
  Connection("C", {"T"});
  Server("T");
  Veto("RV", "OTHER('T')");
  testing::SetBody("OTHER", {"KV_ACCCON()"});
  // P sends. KV_ACCCON inside T's handler picks the first server whose name begins with the source
  // name 'P', which is PQ at row 1, so P itself stays unaccepted.
  Activate(2);
  Select("C");
  Run("KV_CCONNECT()");
  EXPECT_EQ(Calls(), Strings{"OTHER(T)@3"});
  EXPECT_TRUE(ServerCell(1, server_row::kConnectionAccepted).logical());
  EXPECT_FALSE(ServerCell(2, server_row::kConnectionAccepted).logical());
  EXPECT_FALSE(Run("KV_CONACC()").logical());
  Calls().clear();
  // With its flag false, P's sends return .F. before any walk, so no handler runs.
  EXPECT_EQ(Literal(Run("KV_CSV('RV')")), ".F.");
  EXPECT_EQ(Literal(Run("KV_CSD('x')")), ".F.");
  EXPECT_TRUE(Calls().empty());

  // PQ, accepted by mistake, may send; a refusal takes that back.
  Activate(1);
  EXPECT_TRUE(Run("KV_CONACC()").logical());
  // Cell 24 is shared by every server: PQ never connected, yet its send walks the {'T'} that P's
  // connect left there.
  EXPECT_EQ(Literal(Run("KV_CSV('RV')")), "NIL");
  EXPECT_EQ(Calls().size(), 2u);  // T's receive veto, then T's veto RV: the same handler
  testing::SetBody("OTHER", {"KV_REFCON()"});
  // Connecting rewrites cells 25 to 27 from PQ, so T's KV_REFCON now finds PQ and clears its flag.
  Run("KV_CCONNECT()");  // the source is now PQ itself
  EXPECT_FALSE(Run("KV_CONACC()").logical());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, ReceiveAndNamedVetosAreTheLastOfTheTargetsOwnByPrefix) {
  Server("S");
  Veto("GO", "SEEN('S GO')");  // another server's vetos are never the target's
  Connection("C", {"T"});
  Server("T");
  Veto("RVA", "SEEN('RVA')");
  Veto("GOING", "SEEN('GOING')");
  Veto("RV", "SEEN('RV')");
  Veto("GO", "SEEN('GO')");
  Veto("NOTE", "SEEN('NOTE')");
  // T's vetos, in order, are RVA, GOING, RV, GO and NOTE. Both lookups take the last prefix match
  // among T's own vetos. 'RV' gives RV over RVA, 'going' upper-cases to GOING, '' matches all five
  // and gives NOTE, and 'R' and 'G' give RV and GO. 'X', 'GOX' and the untrimmed ' RV' and 'go '
  // match none, so nothing runs.
  const struct {
    const char* receive_veto;
    const char* veto;
    Strings calls;
  } kCases[] = {
      {"RV", "GO", {"SEEN('RV')@2", "SEEN('GO')@2"}},
      {"rva", "going", {"SEEN('RVA')@2", "SEEN('GOING')@2"}},
      {"", "", {"SEEN('NOTE')@2", "SEEN('NOTE')@2"}},
      {"R", "G", {"SEEN('RV')@2", "SEEN('GO')@2"}},
      {"X", "GOX", {}},
      {" RV", "go ", {}},
  };
  // S stays accepted from case to case because connecting leaves the accepted flags alone.
  ServerCell(1, server_row::kConnectionAccepted) = true;
  for (const auto& c : kCases) {
    Activate(2);
    Run(std::string("KV_RECVETO('") + c.receive_veto + "')");
    Activate(1);
    Select("C");
    // Reconnecting runs T's receive veto once; those calls are cleared next, so only KV_CSV's two
    // passes are compared.
    Run("KV_CCONNECT()");
    Calls().clear();
    Run(std::string("KV_CSV('") + c.veto + "')");
    EXPECT_EQ(Calls(), c.calls) << c.receive_veto << " " << c.veto;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// S sends to T1 and T2, each with a receive veto and a veto GO whose
// handlers say who runs them and how many electrons there are.
class TwoTargetsTest : public MessagingTest {
 protected:
  TwoTargetsTest() {
    // Counts the electrons of KV_VARS, so a receive veto handler shows whether any data block was
    // stored before it ran.
    rt::RegisterProcedure("VARSCOUNT", [](rt::Args) -> rt::Value {
      return static_cast<double>(Var(var::kVars).Len());
    });
    Server("S");
    Connection("C", {"T1", "T2"});
    for (const std::string name : {"T1", "T2"}) {
      Server(name);
      Run("KV_RECVETO('RV')");
      Subshell("IN", "IN", "IN");
      Channel("IN", "IN", "IN", "IN");
      // Each receive veto handler records the flags KV_RTCON, KV_RTSD and KV_RTSV, in that order,
      // then the electron count.
      Veto("RV", "SEEN('" + name + " rv', KV_RTCON(), KV_RTSD(), KV_RTSV(), VARSCOUNT())");
      Veto("GO", "SEEN('" + name + " go', KV_RVNAME())");
    }
    Activate(1);
    ServerCell(1, server_row::kConnectionAccepted) = true;
    Select("C");
    Run("KV_CCONNECT()");
  }
};

TEST_F(TwoTargetsTest, EveryReceiveVetoRunsBeforeAnyNamedVetoOrDataBlock) {
  EXPECT_EQ(Calls(), (Strings{"SEEN('T1 rv',.T.,.F.,.F.,0)@2", "SEEN('T2 rv',.T.,.F.,.F.,0)@3"}));
  Activate(2);  // the request type stays until the next request
  EXPECT_TRUE(Run("KV_RTCON()").logical());
  Activate(1);
  Calls().clear();
  Run("KV_CSV('GO')");
  // Pass 1 sets request type 3 on both targets before pass 2 runs either GO, which reads the
  // received veto name through KV_RVNAME.
  EXPECT_EQ(Calls(), (Strings{"SEEN('T1 rv',.F.,.F.,.T.,0)@2", "SEEN('T2 rv',.F.,.F.,.T.,0)@3",
                              "SEEN('T1 go','GO')@2", "SEEN('T2 go','GO')@3"}));
  Calls().clear();
  Run("KV_CSD('x')");
  // T2's handler still counts 0 electrons, so T1's block is stored only in pass 2, after every
  // receive veto has run.
  EXPECT_EQ(Calls(), (Strings{"SEEN('T1 rv',.F.,.T.,.F.,0)@2", "SEEN('T2 rv',.F.,.T.,.F.,0)@3"}));
  EXPECT_EQ(Var(var::kVars).Len(), 2u);
  EXPECT_EQ(Cell(var::kVars, 1, electron_row::kServer).number(), 2);
  EXPECT_EQ(Cell(var::kVars, 2, electron_row::kServer).number(), 3);
  // The data request left the received veto name as it was.
  EXPECT_EQ(ServerCell(2, server_row::kReceivedVeto).text(), "GO");
  EXPECT_EQ(Run("KV_AS").number(), 1);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(TwoTargetsTest, TheSecondPassWalksThePeerListThatTheFirstLeft) {
  // T1's connection to U; T1's receive veto handler connects through it,
  // which puts U's list into the peer list in the middle of pass 1.
  Server("U");
  // U's receive veto name NONE matches none of its vetos, so connecting to U runs nothing.
  Run("KV_RECVETO('NONE')");
  Veto("GO", "SEEN('U go', KV_GSSNAME())");
  Activate(2);
  Connection("D", {"U"});
  Run("KV_RECVETO('HOOK')");
  Veto("HOOK", "OTHER('T1 rv')");
  // Runs with T1 active. KV_SCC finds D because C does not begin with 'D', and KV_CCONNECT puts
  // {'U'} into cell 24 and T1 into the source cells.
  testing::SetBody("OTHER", {"KV_SCC('D', 'D', 'D', 'D')", "KV_CCONNECT()"});
  Activate(1);
  Calls().clear();
  Run("KV_CSV('GO')");
  // Pass 1 keeps walking the {'T1','T2'} it read, so T2's receive veto still runs. Pass 2 reads
  // cell 24 afresh and reaches U alone, whose handler sees T1 as the source.
  EXPECT_EQ(Calls(),
            (Strings{"OTHER(T1 rv)@2", "SEEN('T2 rv',.F.,.F.,.T.,0)@3", "SEEN('U go','T1')@4"}));
  Calls().clear();
  Run("KV_CSD(7)");  // the peer list is now U's: U has no channel
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Var(var::kVars).Len(), 0u);
  EXPECT_EQ(Run("KV_AS").number(), 1);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, AHandlerThatSendsInTurnGetsItsServerBackAndSoDoesTheSender) {
  Server("S");
  Connection("CS", {"T"});
  Server("T");
  Run("KV_RECVETO('RV')");  // T has no veto RV
  Connection("CT", {"U"});
  Veto("GO", "WIN32EVENTS('T go')");
  // WIN32EVENTS runs as T's veto GO. It selects and connects T's own connection CT, then sends
  // WORK to U from inside the outer send.
  testing::SetBody("WIN32EVENTS", {"KV_SCC('CT', '', '', '')", "KV_CCONNECT()", "KV_CSV('WORK')",
                                   "SEEN('T after')"});
  Server("U");
  Run("KV_RECVETO('RV')");
  Veto("RV", "OTHER('U rv')");
  testing::SetBody("OTHER", {"KV_ACCCON()"});
  Veto("WORK", "SEEN('U work', KV_GSSNAME())");
  Activate(1);
  ServerCell(1, server_row::kConnectionAccepted) = true;
  Select("CS");
  Run("KV_CCONNECT()");
  Run("KV_CSV('GO')");
  // U's receive veto runs twice: once for T's connect and once for pass 1 of T's send. Its
  // KV_ACCCON accepts T, the source at that point, which lets T's nested KV_CSV through. SEEN('T
  // after')@2 shows T active again after its own send, and the outer send then leaves S active.
  EXPECT_EQ(Calls(), (Strings{"WIN32EVENTS(T go)@2", "OTHER(U rv)@3", "OTHER(U rv)@3",
                              "SEEN('U work','T')@3", "SEEN('T after')@2"}));
  EXPECT_EQ(Run("KV_AS").number(), 1);
  EXPECT_TRUE(ServerCell(2, server_row::kConnectionAccepted).logical());
  // The nested connect leaves U's list in cell 24 after the outer send has ended.
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'U'}");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, ThePeerListIsTheConnectionsOwnListAndTheSourceCellsTheSendersRow) {
  Run("KV_NEWSERVER(' Sender ', 'Master', '007')");
  Connection("C", {"T"});
  Select("C");
  // No server T exists, so the connect walk reaches nobody and raises nothing.
  Run("KV_CCONNECT()");
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'T'}");
  EXPECT_TRUE(Sysmem(sysmem::kPeerNames)
                  .SameReference(Cell(var::kConnections, 1, connection_row::kTargetServers)));
  Run("KV_CONSERVER('U')");  // still in the connection section
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{'T','U'}");
  // The source cells keep the sender's values as stored: the name untrimmed and the eigenvalue
  // still the text '007'.
  EXPECT_EQ(Literal(Run("KV_GSSNAME()")), "' Sender '");
  EXPECT_EQ(Literal(Run("KV_GSSTYPE()")), "'Master'");
  EXPECT_EQ(Literal(Run("KV_GSSEV()")), "'007'");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, AfterDisconnectingSendsReachNobodyAndConnectingNeedsASelection) {
  // With nothing selected, cell 23 is 0: the bound error is raised and cell 24 keeps its initial
  // empty list.
  Run("KV_CCONNECT()");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "{}");
  hook_.clear();

  Server("S");
  Connection("C", {"T"});
  Server("T");
  Veto("RV", "SEEN('T')");
  Activate(1);
  ServerCell(1, server_row::kConnectionAccepted) = true;
  Select("C");
  Run("KV_CCONNECT()");
  EXPECT_EQ(Literal(Run("KV_CDISCONNECT()")), "NIL");
  EXPECT_EQ(Literal(Sysmem(sysmem::kSelectedConnection)), "0");
  // Disconnecting writes the number 0 into both cells, not an empty list.
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "0");
  // The sender's accepted flag survives the disconnect.
  EXPECT_TRUE(Run("KV_CONACC()").logical());
  Calls().clear();
  // A peer list of 0 gives both sends no target, so they return empty without calling anything or
  // raising.
  EXPECT_EQ(Literal(Run("KV_CSV('RV')")), "NIL");
  EXPECT_EQ(Literal(Run("KV_CSD(1)")), "NIL");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Var(var::kVars).Len(), 0u);
  EXPECT_TRUE(hook_.errors().empty());

  Run("KV_CCONNECT()");
  EXPECT_EQ(OnlyError(), "2/1132");
  // The bound error comes before cell 24 is written, so it still holds 0.
  EXPECT_EQ(Literal(Sysmem(sysmem::kPeerNames)), "0");
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SendsTest, AVetoNeverGivenItsHandlerRaisesAndTheSendGoesOn) {
  Server("S");
  Connection("C", {"T1", "T2"});
  Server("T1");
  SetFlags(4, 0, 3);
  Run("KV_NEWVETO('RV')");
  // The circuit name is set, but branch and resistance keep non-text values, so building T1's
  // handler address fails where the branch is joined.
  Run("KV_NEWCIRCUIT('C')");  // no branch, no resistance
  Server("T2");
  Veto("RV", "SEEN('T2')");
  Activate(1);
  Select("C");
  Run("KV_CCONNECT()");
  // A single error: nothing of T1's runs, and the walk goes on to T2.
  EXPECT_EQ(OnlyError(), "1/1100");
  // The "+" of the address joined so far and the missing branch name.
  EXPECT_EQ(hook_.errors()[0].operation.text(), "+");
  ASSERT_EQ(hook_.errors()[0].args.size(), 2u);
  EXPECT_EQ(hook_.errors()[0].args[0].text(), "Circuits\\C\\");
  EXPECT_FALSE(hook_.errors()[0].args[1].is_text());
  EXPECT_EQ(Calls(), Strings{"SEEN('T2')@3"});
  // T1's request type is written before its handler address is built, so it reads 1 although no
  // handler ran.
  EXPECT_EQ(ServerCell(2, server_row::kRequestType).number(), 1);
}

TEST_F(SendsTest, ANameReachingNoServerIsSkippedAndATargetWithoutVetosGetsOnlyItsRequest) {
  Server("S");
  Connection("C", {"NOBODY", "T", "U"});
  Server("T");
  Run("KV_RECVETO('RV')");
  Veto("RV", "SEEN('T rv')");
  Veto("GO", "SEEN('T go')");
  Subshell("IN", "IN", "IN");
  Channel("IN", "IN", "IN", "IN");
  Server("U");  // no veto, no channel
  Activate(1);
  ServerCell(1, server_row::kConnectionAccepted) = true;
  Select("C");
  // 'NOBODY' matches no server and is skipped. U has no veto and no channel, yet each send still
  // writes its request type there, which the last column follows.
  const struct {
    const char* send;
    Strings calls;
    int request_type;  // U's afterwards
  } kCases[] = {
      {"KV_CCONNECT()", {"SEEN('T rv')@2"}, 1},
      {"KV_CSV('GO')", {"SEEN('T rv')@2", "SEEN('T go')@2"}, 3},
      {"KV_CSD('d')", {"SEEN('T rv')@2"}, 2},
  };
  for (const auto& c : kCases) {
    Calls().clear();
    EXPECT_EQ(Literal(Run(c.send)), "NIL") << c.send;
    EXPECT_EQ(Calls(), c.calls) << c.send;
    EXPECT_EQ(ServerCell(3, server_row::kRequestType).number(), c.request_type) << c.send;
    EXPECT_EQ(Run("KV_AS").number(), 1) << c.send;
  }
  // The veto send wrote 'GO' into U's received veto name, and the data send left it there.
  EXPECT_EQ(Literal(ServerCell(3, server_row::kReceivedVeto)), "'GO'");
  EXPECT_EQ(Var(var::kVars).Len(), 1u);  // T's block; U has no channel
  EXPECT_EQ(Cell(var::kVars, 1, electron_row::kServer).number(), 2);
  // Only a channel that takes data advances a counter, so U's stays 0.
  EXPECT_EQ(ServerCell(3, server_row::kElectronCounter).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SendsTest, AHandlerThatConnectsToItsOwnServerEndsAtTheNestingLimit) {
  Server("S");
  Server("T");
  Connection("C", {"T"});
  // T's receive veto handler connects again with T active. The selection is still C and its list
  // {'T'}, so each connect re-enters T's handler until the runtime's nesting limit raises.
  Veto("RV", "KV_CCONNECT()");
  Activate(1);
  Select("C");
  Run("KV_CCONNECT()");
  ASSERT_FALSE(hook_.errors().empty());
  EXPECT_EQ(hook_.errors().front().sub_code.number(), rt::kSubNestedTooDeeply);
  // Each nested level makes the server it found active again, so S is active once the calls
  // unwind.
  EXPECT_EQ(Run("KV_AS").number(), 1);
}

}  // namespace
}  // namespace kv
