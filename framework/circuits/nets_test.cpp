/*
 * Tests server types, nets and start functions by running framework calls as text through Run. The
 * results are checked in KV_NETS, in KV_SYSMEM cells and in the recorded calls. Start creates a
 * server, which becomes the active one, and then performs its start-up through KV_SYSWORK, so each
 * test builds nets by starting a NETWORK server and then its members in order. Nets renders the
 * whole table as one literal, and the table-watch counts show how many appends and changes a step
 * made.
 */
#include "framework/circuits/nets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"

namespace kv {
namespace {

using testing::Calls;
using testing::Literal;
using Strings = std::vector<std::string>;

class NetsTest : public FrameworkTest {
 protected:
  NetsTest() { testing::RegisterRecorders(); }

  // Creates a server and starts its loop as the run loop would.
  static rt::Value Start(const std::string& name, const std::string& type,
                         const std::string& eigenvalue) {
    Run("KV_NEWSERVER('" + name + "', '" + type + "', '" + eigenvalue + "')");
    return Run("KV_SYSWORK()");
  }
  static std::string Nets() { return Literal(Var(var::kNets)); }
};

TEST_F(NetsTest, TypeNameGivesTheTypeNumberAndWhetherTheLoopFires) {
  struct Case {
    std::string type_name;
    int number;
  };
  std::vector<Case> cases = {
      {"Slave", 3},       {" super data ", 10},
      {"super  data", 0},  // two blanks between the words
      {"\t\r\nveto", 9},   // leading tabs and line breaks are trimmed
      {"VETO\t", 0},       // a trailing tab is not
      {"SLAVES", 0},       // exact, not prefix equality
      {"SLAV", 0},        {"", 0},
  };
  const char* const kTypeNames[] = {"PROCEDURE",  "CLASS",      "SLAVE",  "MASTER", "NETWORK",
                                    "CONNECTION", "DATA",       "CODE",   "VETO",   "SUPER DATA",
                                    "SUPER CODE", "SUPER VETO", "KORVANE"};
  // All 13 names are added in table order, so the name at position n must give type number n.
  for (int number = 1; number <= 13; ++number) cases.push_back({kTypeNames[number - 1], number});
  for (const Case& c : cases) {
    Run("KV_ON()");
    Run("KV_NEWSERVER('S', '" + c.type_name + "', '1')");
    EXPECT_EQ(Run("KV_SERTYPE()").number(), c.number) << c.type_name;
    // Hook servers, types 7 to 13, do not fire.
    EXPECT_EQ(Run("KV_SYSWORK()").logical(), c.number < 7) << c.type_name;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(NetsTest, NameTrimmedAndUpperCasedEigenvalueAsStored) {
  // The name is trimmed and upper-cased, but the eigenvalue keeps its blanks exactly as stored.
  Run("KV_NEWSERVER(' Server1 ', 'Slave', ' 000 ')");
  EXPECT_EQ(Run("KV_SERNAME()").text(), "SERVER1");
  EXPECT_EQ(Run("KV_SEREIGEN()").text(), " 000 ");
  // A numeric eigenvalue stays a number.
  Run("KV_NEWSERVER('x', 'Slave', 7)");
  EXPECT_EQ(Run("KV_SEREIGEN()").number(), 7);
}

TEST_F(NetsTest, NetworkServerCreatesItsNetAndMembersJoinIt) {
  // The count is read before the start, so only the single append made by this start-up is
  // measured.
  const uint64_t appends = CountsOf(var::kNets).appends;
  EXPECT_TRUE(Start(" Hub ", "network", "9").logical());
  // The net type is 0 because this test leaves cell 31 unwritten. The creator is listed first as
  // {'HUB', 5, '9'}.
  EXPECT_EQ(Nets(), "{{'HUB',0,{{'HUB',5,'9'}}}}");
  EXPECT_EQ(Sysmem(sysmem::kCurrentNet).text(), "HUB");
  EXPECT_EQ(CountsOf(var::kNets).appends, appends + 1);

  const uint64_t changes = CountsOf(var::kNets).changes;
  EXPECT_TRUE(Start("m1 ", "Procedure", "a").logical());
  EXPECT_TRUE(Start("m2", "master", " b ").logical());
  EXPECT_TRUE(Start("m3", "CONNECTION", "c").logical());  // type 6 joins nothing
  EXPECT_EQ(Nets(), "{{'HUB',0,{{'HUB',5,'9'},{'M1',1,'a'},{'M2',4,' b '}}}}");
  // Two changes: M1 and M2 each append a member to HUB, while M3, of type 6, adds nothing.
  EXPECT_EQ(CountsOf(var::kNets).changes, changes + 2);

  const struct {
    size_t server;
    const char* name;  // of its net
    const char* type;
  } kCases[] = {{1, "HUB", "0"}, {2, "HUB", "0"}, {3, "HUB", "0"}, {4, "", "NIL"}};
  // Servers 1 to 3 are HUB, M1 and M2, all listed in HUB. Server 4 is M3, whose name no net lists,
  // so it gets the empty name and the type NIL.
  for (const auto& c : kCases) {
    Var(var::kActiveServer) = c.server;
    EXPECT_EQ(Run("KV_GETNETNAME()").text(), c.name) << c.server;
    EXPECT_EQ(Literal(Run("KV_GETNETTYPE()")), c.type) << c.server;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(NetsTest, WithoutCurrentNetAMemberJoinsNothingAndStillFires) {
  // No NETWORK server has started yet, so there is no current net to join, yet a slave still
  // fires.
  EXPECT_TRUE(Start("m", "Slave", "1").logical());
  EXPECT_EQ(Nets(), "{}");
  Start("hub", "NETWORK", "0");
  Sysmem(sysmem::kCurrentNet) = " \t ";  // blank counts as no net
  Run("KV_SASER('m', 3, '1')");
  EXPECT_EQ(Nets(), "{{'HUB',0,{{'HUB',5,'0'}}}}");
}

TEST_F(NetsTest, NetworkStartedTwiceMakesTwoNetsAndMembersJoinBoth) {
  Start("hub", "NETWORK", "0");
  Sysmem(sysmem::kNewNetType) = 7;  // tells the two nets apart
  // HUB is still active, so its start-up runs again and appends a second net named HUB, this time
  // with type 7.
  Run("KV_SYSWORK()");
  Start("m", "Slave", "1");
  // M is active, so its second start-up appends it again to every net named HUB.
  Run("KV_SYSWORK()");  // a member started twice is listed twice
  EXPECT_EQ(Nets(),
            "{{'HUB',0,{{'HUB',5,'0'},{'M',3,'1'},{'M',3,'1'}}},"
            "{'HUB',7,{{'HUB',5,'0'},{'M',3,'1'},{'M',3,'1'}}}}");
  // M is listed in both nets, and the first one found is the one whose type is 0.
  EXPECT_EQ(Run("KV_GETNETTYPE()").number(), 0);  // the first net answers
}

TEST_F(NetsTest, MemberJoinsEveryNetOfTheCurrentNetsName) {
  Start("a", "NETWORK", "1");
  // ' A ' trims and upper-cases to A, so two nets share that name.
  Start(" A ", "NETWORK", "2");
  Start("b", "NETWORK", "3");
  // The value 'a ' matches both A nets once trimmed and upper-cased, but not B.
  Sysmem(sysmem::kCurrentNet) = "a ";
  Run("KV_SASER(' x ', 'any', 0)");  // stored as given
  EXPECT_EQ(Nets(),
            "{{'A',0,{{'A',5,'1'},{' x ','any',0}}},{'A',0,{{'A',5,'2'},{' x ','any',0}}},"
            "{'B',0,{{'B',5,'3'}}}}");
  // Each net got a row of its own.
  Var(var::kNets).At(1).At(net_row::kMembers).At(2).Set(net_member::kEigenvalue, 9);
  // Setting the eigenvalue in net 1's member row leaves net 2's row at 0.
  EXPECT_EQ(Literal(Var(var::kNets).At(2).At(net_row::kMembers).At(2)), "{' x ','any',0}");
}

TEST_F(NetsTest, MembershipIsByNameAlone) {
  Start("hub", "NETWORK", "0");
  Start("member", "Slave", "1");
  Run("KV_NEWSERVER(' MEMBER', 'KORVANE', 'other')");  // never started
  // The never-started server ' MEMBER' is active. Its name matches the member MEMBER listed in
  // HUB, so HUB is found.
  EXPECT_EQ(Run("KV_GETNETNAME()").text(), "HUB");
  Run("KV_NEWSERVER('member2', 'Slave', '1')");
  // The name member2 appears in no net, so the answer is the empty text.
  EXPECT_EQ(Run("KV_GETNETNAME()").text(), "");
}

TEST_F(NetsTest, StartFunctionsAreCalledOnceInOrderWithTheNetworkServerActive) {
  // Names are only stored here; nothing is called until a NETWORK server starts.
  Run("KV_SETDS('R5139381072_1')");
  Run("KV_SETCS('win32events  ')");
  Run("KV_SETVS('   ')");
  Run("KV_SETSS('Other')");
  Run("KV_SETSS('OTHER')");  // the last name set counts
  // Creating this server first makes hub server 2, so every start function is recorded with @2.
  Run("KV_NEWSERVER('first', 'Slave', '0')");
  Start("hub", "NETWORK", "0");
  // 'win32events  ' ends in blanks, which a bare name allows. The cell holding only blanks is
  // skipped.
  EXPECT_EQ(Calls(), (Strings{"R5139381072_1()@2", "WIN32EVENTS()@2", "OTHER()@2"}));
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction1)), "''");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction2)), "''");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction3)), "'   '");  // skipped, kept
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction4)), "''");

  Calls().clear();
  // Start functions 1, 2 and 4 were emptied, and cell 3 is still skipped, so a second start-up
  // calls none.
  Run("KV_SYSWORK()");
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(NetsTest, StartFunctionThatIsNoBareProcedureNameRaisesItsError) {
  const struct {
    rt::Value function;
    const char* error;  // "" for a call of OTHER
  } kCases[] = {
      {"OTHER", ""},        {"other   ", ""},      {"OTHER()", "7/1449"},  {"OTHER ()", "7/1449"},
      {" OTHER", "7/1449"}, {"OTHER X", "7/1449"}, {"1OTHER", "7/1449"},   {"OTH-ER", "7/1449"},
      {5, "7/1449"},        {"NOPE", "12/1001"},   {"_NOPE_1", "12/1001"},
  };
  // Cases expecting '7/1449' are not bare names: a parenthesis, a leading blank, a second word, a
  // leading digit, a hyphen, or a number. Cases expecting '12/1001' are bare names that no
  // procedure has.
  for (const auto& c : kCases) {
    Run("KV_ON()");
    hook_.clear();
    Calls().clear();
    // The cell is written directly, so any value, including the number 5, can be tried.
    Sysmem(sysmem::kStartFunction2) = c.function;
    Start("hub", "NETWORK", "0");
    const std::string shown = Literal(c.function);
    if (*c.error) {
      EXPECT_EQ(OnlyError(), c.error) << shown;
      EXPECT_TRUE(Calls().empty()) << shown;
    } else {
      EXPECT_TRUE(hook_.errors().empty()) << shown;
      EXPECT_EQ(Calls(), Strings{"OTHER()@1"}) << shown;
    }
    // Whether the call ran or raised an error, the cell is emptied afterwards.
    EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction2)), "''") << shown;
  }
}

TEST_F(NetsTest, StartFunctionThatCreatesAServerReturnsWithTheNetworkServerActive) {
  // OTHER creates and starts a member, which makes it active and joins HUB. ANOTHER is still
  // recorded with hub active, because KV_AS is put back after each start function.
  testing::SetBody("OTHER", {"KV_NEWSERVER('Member', 'Slave', '7')", "KV_SYSWORK()"});
  Run("KV_SETDS('OTHER')");
  Run("KV_SETCS('ANOTHER')");
  Start("hub", "NETWORK", "0");
  EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "ANOTHER()@1"}));
  EXPECT_EQ(Var(var::kActiveServer).number(), 1);
  // Two servers now exist: hub and Member.
  EXPECT_EQ(Var(var::kServers).Len(), 2u);
  EXPECT_EQ(Nets(), "{{'HUB',0,{{'HUB',5,'0'},{'MEMBER',3,'7'}}}}");
}

// Each cell is read when its turn comes and emptied right after its call:
// a name that a start function sets in a later cell is called in the same
// start-up, one it sets in its own cell is lost, and a name set again
// before the next start-up is called again.
TEST_F(NetsTest, StartFunctionCellsAreReadInTurnAndEmptiedAfterTheirCall) {
  testing::SetBody("OTHER", {"KV_SETCS('ANOTHER')", "KV_SETDS('WIN32EVENTS')"});
  Run("KV_SETDS('OTHER')");
  Start("hub", "NETWORK", "0");
  // Cell 2 is read after OTHER returns, so ANOTHER runs in the same start-up. WIN32EVENTS was
  // written to cell 1 during OTHER's own call, so it is wiped when that cell is emptied.
  EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "ANOTHER()@1"}));
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction1)), "''");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction2)), "''");

  Calls().clear();
  testing::SetBody("OTHER", {});
  // The name is set again before the next start-up, so it is called again, now with hub2 (server
  // 2) active.
  Run("KV_SETDS('other')");
  Start("hub2", "NETWORK", "0");
  EXPECT_EQ(Calls(), Strings{"OTHER()@2"});
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(NetsTest, StartFunctionCellsAreSetUnchanged) {
  Run("KV_SETDS(' a ')");
  // The number 2 is stored as it is. KV_SETSS with no argument stores the empty value, shown as
  // NIL.
  Run("KV_SETCS(2)");
  Run("KV_SETVS('c')");
  Run("KV_SETSS()");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction1)), "' a '");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction2)), "2");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction3)), "'c'");
  EXPECT_EQ(Literal(Sysmem(sysmem::kStartFunction4)), "NIL");
}

TEST_F(NetsTest, OperationsOnTheActiveServerNeedOne) {
  // No server exists, so each call's read of the active server's row raises the bound error.
  for (const char* call : {"KV_SERTYPE()", "KV_SERNAME()", "KV_SYSWORK()", "KV_GETNETNAME()"}) {
    hook_.clear();
    Run(call);
    ASSERT_FALSE(hook_.errors().empty()) << call;
    EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound) << call;
  }
}

}  // namespace
}  // namespace kv
