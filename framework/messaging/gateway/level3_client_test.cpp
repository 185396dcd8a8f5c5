// The level-3 client's set-up, its code run by address and as methods, the
// shared folder read from "VETOPATH.TXT", and binding.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/testing/level3_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Tests the level-3 client on the Level3Test fixture, which builds or starts the client and
// records each send to another server as a short text. Row and Rows render a state table, or one
// of its rows counting from 1, as a literal, so expectations compare whole tables in the runtime's
// literal syntax. Each test drives the client with verbs through Run or with direct calls such as
// KV_CALLR. It then checks the records, tables, console rows and the errors caught by the hook.
std::string Row(const VarName& table, size_t row) {
  return testing::Literal(StateVar(table).At(row));
}

std::string Rows(const VarName& table) { return testing::Literal(StateVar(table)); }

TEST_F(Level3Test, LevelThreeBuildsTheClientInTheActiveServer) {
  BuildClient();
  // After the build, KV_GVSL reports 2, the client is on and the server is not linked.
  EXPECT_EQ(Run("KV_GVSL()").number(), 2);
  EXPECT_TRUE(ClientOn());
  EXPECT_FALSE(Linked());
  EXPECT_EQ(Literal(Run("KV_GVSP()")), "''");  // no VETOPATH.TXT
  // One class VSL3, whose attributes come from DATA:L:S and whose methods come from SYS_C1\B1.
  EXPECT_EQ(Rows(var::kClasses), "{{1,1,'VSL3','','DATA:L:S','SYS_C1\\B1'}}");
  EXPECT_EQ(Literal(Run("KV_HOOP2('DATA:L:S')")),
            "{'Socket_Address','Socket_Port','DATASTR','Feedback','MultiSend'}");
  EXPECT_EQ(Literal(Run("KV_HOOP3('SYS_C1\\B1')")),
            "{'CONNECT','SENDDATA','DATAARRIVAL','CLOSE','STARTUP','SENDVETO','NEW_CONNECTION',"
            "'LISTEN'}");
  // Of the five attributes, only FEEDBACK and MULTISEND carry values, upper-cased and both .F.
  EXPECT_EQ(Rows(var::kObjects),
            "{{1,1,'VSL3','VSL3',1,{{'FEEDBACK','L',50,.F.},{'MULTISEND','L',50,.F.}}}}");
  // The flags read 4, 3, 4: KV_FLAG and KV_FLAG2 from the code section, KV_FLAG3 from the
  // connection section.
  EXPECT_EQ(Literal(Run("KV_FLAG")) + Literal(Run("KV_FLAG2")) + Literal(Run("KV_FLAG3")), "434");
  EXPECT_EQ(Literal(Cell(var::kServers, 1, server_row::kStartResistance)),
            "'CIRCUITS\\SYS_C1\\B1\\STARTUP'");

  EXPECT_EQ(Rows(var::kAtoms), "{{1,1,'DATA'}}");
  EXPECT_EQ(Rows(var::kShells), "{{1,1,1,'K'},{1,1,2,'L'}}");
  // Subshell ids count across shells, so L's S is 5, after K's four.
  EXPECT_EQ(Rows(var::kSubshells),
            "{{1,1,1,1,'S'},{1,1,1,2,'P'},{1,1,1,3,'D'},{1,1,1,4,'F'},{1,1,2,5,'S'}}");
  // MYCON sits in subshell 2 (P) with an empty value, which prints as NIL.
  EXPECT_EQ(Row(var::kVars, 1), "{1,1,1,2,1,1,'MYCON',NIL}");
  EXPECT_EQ(Row(var::kVars, 6), "{1,1,2,5,6,1,'MultiSend',NIL}");
  EXPECT_EQ(Rows(var::kCircuits), "{{1,1,'SYS_C1','','OFF'}}");
  EXPECT_EQ(Rows(var::kBranches), "{{1,1,1,'B1',0,'OFF'},{1,1,2,'B2',0,'OFF'}}");
  // MAIN is resistance 9 on branch 2, after B1's eight methods.
  EXPECT_EQ(Row(var::kRes, 9), "{1,1,2,9,'MAIN'}");
  EXPECT_EQ(Rows(var::kVetos), "{{1,1,'DATA_ARRIVAL','GENERAL','SYS_C1','B1','DATAARRIVAL'}}");
  EXPECT_EQ(Rows(var::kChannels),
            "{{1,1,'MY_INPUT_CHANNEL','Input','DATA','K','S'},"
            "{1,2,'MY_OUTPUT_CHANNEL','Output','DATA','K','D'}}");
  EXPECT_EQ(Row(var::kConnections, 1),
            "{1,1,'MYCON',1,'MY_INPUT_CHANNEL','MY_OUTPUT_CHANNEL',0,0,'DATA','K','P','MYCON',"
            "{'TCPIP'}}");
  EXPECT_EQ(Rows(var::kResistances),
            "{{1,'QELMIX1()','Circuits\\SYS_C1\\B1\\CONNECT'},"
            "{1,'QELMIX2()','Circuits\\SYS_C1\\B1\\SENDDATA'},"
            "{1,'QELMIX3()','Circuits\\SYS_C1\\B1\\DATAARRIVAL'},"
            "{1,'QELMIX4()','Circuits\\SYS_C1\\B1\\CLOSE'},"
            "{1,'QELMIX5()','Circuits\\SYS_C1\\B1\\STARTUP'},"
            "{1,'QELMIX7()','Circuits\\SYS_C1\\B1\\SENDVETO'},"
            "{1,'QELMIX8()','Circuits\\SYS_C1\\B1\\NEW_CONNECTION'},"
            "{1,'QELMIX9()','Circuits\\SYS_C1\\B2\\MAIN'},"
            "{1,'QELMIX10()','Circuits\\SYS_C1\\B1\\LISTEN'}}");
  EXPECT_EQ(Rows(var::kServiceAccessPoints), "{}");
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, ASecondStartBuildsASecondClientThatLookupsNeverFind) {
  StartClient();
  Run("KV_OOP1('VSL3.FEEDBACK', .T.)");
  Run("KV_SVSL('3')");
  EXPECT_EQ(Var(var::kClasses).Len(), 2u);
  EXPECT_EQ(Var(var::kObjects).Len(), 2u);
  // Two full registrations of nine call texts each.
  EXPECT_EQ(Var(var::kResistances).Len(), 18u);
  // MAIN of the second client set FEEDBACK on the first object VSL3.
  EXPECT_EQ(Literal(Run("KV_OOP2('VSL3.FEEDBACK')")), ".F.");
  // The second object VSL3 is left with no attribute values.
  EXPECT_EQ(Literal(Cell(var::kObjects, 2, object_row::kAttributes)), "{}");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, StartupReadsTheSharedFolderWithoutItsFinalLineBreak) {
  const struct {
    const char* content;  // nullptr: no file
    std::string folder;
  } kCases[] = {
      {nullptr, ""},
      {"", ""},
      {"C:\\share", "C:\\share"},
      {"C:\\share\r\n", "C:\\share"},
      {"C:\\share\n", "C:\\share"},
      {"C:\\share\x1a", "C:\\share"},
      {" \t\r\nC:\\my share \r\n \r\n\x1a", "C:\\my share"},
      {"C:\\share\x1a\x1a", "C:\\share\x1a"},  // one end-of-file byte only
      {"C:\\share\r\n\x1a\r\n", "C:\\share\r\n\x1a"},
      {"C:\\share\t", "C:\\share\t"},  // trailing tabs stay
      {"\\\\host\\share\\\r\nsecond line\r\n", "\\\\host\\share\\\r\nsecond line"},
  };
  // As the cases show, leading blanks, tabs and line breaks are dropped. At the end, one
  // end-of-file byte goes, then spaces and line breaks; tabs stay.
  StartClient();
  for (const auto& c : kCases) {
    // Removed first, so a case without content really has no file.
    std::filesystem::remove(folder_.File("VETOPATH.TXT"));
    if (c.content) folder_.Write("VETOPATH.TXT", c.content);
    // Level 1 and the path 'before' are set so that each case shows STARTUP writing both anew.
    Run("KV_SVSL('1')");
    Run("KV_SVSP('before')");
    // STARTUP runs by its address, as the run loop runs the start resistance.
    KV_CALLR(Cell(var::kServers, 1, server_row::kStartResistance));
    EXPECT_EQ(Run("KV_GVSP()").text(), c.folder) << (c.content ? c.content : "(no file)");
    EXPECT_EQ(Run("KV_GVSL()").number(), 2);
    EXPECT_TRUE(ClientOn());
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, MethodOnlyCodeRunByAddressDoesNothing) {
  StartClient();
  Run("KV_DSAP('B', '10.0.0.2', '7002')");
  Run("KV_SSAP('b')");
  Run("KV_OOP1('VSL3.DATASTR', 'text')");
  // Only CLOSE and LISTEN send anything; LISTEN uses the access point B that KV_SSAP('b') loaded
  // above.
  const struct {
    const char* resistance;
    Strings records;
  } kCases[] = {
      {"CONNECT", {}},
      {"SENDDATA", {}},
      {"SENDVETO", {}},
      {"DATAARRIVAL", {}},
      {"NEW_CONNECTION", {}},  // no connect request pending
      {"CLOSE", {"2 S>A 'CLOSE' #0", "2 S>B 'CLOSE' #0", "4 S>A #0", "4 S>B #0"}},
      {"LISTEN",  // record 5, after the four of CLOSE
       {"1 S>TCPIP #5", "3 S>TCPIP '10.0.0.2' #5", "3 S>TCPIP '7002' #5", "2 S>TCPIP 'BIND' #5",
        "2 S>TCPIP 'MULTISENDOFF' #5", "2 S>TCPIP 'FEEDBACKOFF' #5"}},
  };
  for (const auto& c : kCases) {
    // Cleared so that each case's list holds only its own sends.
    Records().clear();
    // The program's connection, not MYCON, as LISTEN leaves it.
    Select("AB");
    // Peers A and B come from connection 2, and those are the peers CLOSE addresses.
    Sysmem(sysmem::kPeerNames) = Cell(var::kConnections, 2, connection_row::kTargetServers);
    Run(std::string("KV_CALLR('Circuits\\SYS_C1\\B1\\") + c.resistance + "')");
    EXPECT_EQ(Records(), c.records) << c.resistance;
    // Even LISTEN run by address leaves the linked flag off.
    EXPECT_FALSE(Linked()) << c.resistance;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, NewConnectionAcceptsAConnectRequestOnly) {
  StartClient();
  // Request types 1 to 3 are tried; only kRequestConnect is accepted and prints the console line.
  for (int request = 1; request <= 3; ++request) {
    Records().clear();
    Cell(var::kServers, 1, server_row::kRequestType) = request;
    const size_t rows = console_.rows().size();
    Run("KV_OOP2('VSL3.NEW_CONNECTION()')");
    if (request == server_row::kRequestConnect) {
      EXPECT_EQ(Records(), Strings{"accept"});
      // An assert, so that back() is never read from a console that gained no row.
      ASSERT_GT(console_.rows().size(), rows);
      EXPECT_EQ(console_.rows().back(), "THERE ARE CONNECTION");
    } else {
      EXPECT_TRUE(Records().empty()) << request;
      EXPECT_EQ(console_.rows().size(), rows) << request;
    }
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, StartBindListensOnTheServersOwnAccessPoint) {
  const struct {
    const char* multisend;
    const char* feedback;
    const char* multisend_veto;
    const char* feedback_veto;
    bool compare_error;
  } kCases[] = {
      {".F.", ".F.", "MULTISENDOFF", "FEEDBACKOFF", false},
      {".T.", ".F.", "MULTISENDON", "FEEDBACKOFF", false},
      {".F.", ".T.", "MULTISENDOFF", "FEEDBACKON", false},
      {"NIL", "NIL", "MULTISENDOFF", "FEEDBACKOFF", false},  // empty is not true
      {".T.", "'yes'", "MULTISENDON", "FEEDBACKOFF", true},
  };
  // A fresh client for each case, and the hook is cleared after the start, so OnlyError sees this
  // case's errors only.
  for (const auto& c : kCases) {
    StartClient();
    hook_.clear();
    Run("KV_DSAP('T', '10.0.0.9', '1')");
    // ' s ' matches server S once trimmed and upper-cased; row T, first in the table, does not.
    Run("KV_DSAP(' s ', '10.0.0.1', '7001')");
    Run(std::string("KV_OOP1('VSL3.MULTISEND', ") + c.multisend + ")");
    Run(std::string("KV_OOP1('VSL3.FEEDBACK', ") + c.feedback + ")");
    EXPECT_EQ(Literal(Run("KV_STARTBIND()")), "NIL");
    // LISTEN sends the address and port, then BIND, then one veto per flag. Each veto is ON only
    // for .T., so NIL gives OFF.
    EXPECT_EQ(Records(), (Strings{"1 S>TCPIP #1", "3 S>TCPIP '10.0.0.1' #1", "3 S>TCPIP '7001' #1",
                                  "2 S>TCPIP 'BIND' #1",
                                  std::string("2 S>TCPIP '") + c.multisend_veto + "' #1",
                                  std::string("2 S>TCPIP '") + c.feedback_veto + "' #1"}))
        << c.multisend << c.feedback;
    EXPECT_TRUE(Linked());
    // A FEEDBACK of 'yes' still sends FEEDBACKOFF but raises the one error 1/1101.
    EXPECT_EQ(OnlyError(), c.compare_error ? "1/1101" : "0 errors") << c.feedback;
  }
}

TEST_F(Level3Test, StartBindWithoutAnOwnAccessPointAndEndBindChangeNothing) {
  for (const bool linked : {false, true}) {
    StartClient();
    Run("KV_DSAP('SERVER', '10.0.0.1', '7001')");  // not S: names compare exactly
    // Both linked states are tried, to show that neither verb sets or resets the flag.
    Sysmem(sysmem::kLevel3Linked) = linked;
    // A snapshot of sysmem, servers and objects, to show that STARTBIND without an access point of
    // its own writes none of them.
    const std::string before =
        Literal(Var(var::kSysmem)) + Literal(Var(var::kServers)) + Literal(Var(var::kObjects));
    Run("KV_STARTBIND()");
    Run("KV_ENDBIND()");
    EXPECT_EQ(
        Literal(Var(var::kSysmem)) + Literal(Var(var::kServers)) + Literal(Var(var::kObjects)),
        before);
    EXPECT_TRUE(Records().empty());
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, AccessPointsAreFoundByTheirFirstRowOfTheTrimmedUpperCasedName) {
  StartClient();
  EXPECT_FALSE(Run("KV_SSAP('B')").logical());  // an empty table
  Run("KV_DSAP(' b ', '10.0.0.2', '7002')");
  // The same name as ' b ' once trimmed; the first row wins.
  Run("KV_DSAP('B', '10.0.0.3', '7003')");
  Run("KV_DSAP('BX', 42, .T.)");  // stored unchecked
  EXPECT_EQ(Rows(var::kServiceAccessPoints),
            "{{' b ','10.0.0.2','7002'},{'B','10.0.0.3','7003'},{'BX',42,.T.}}");
  EXPECT_FALSE(Run("KV_SSAP('C')").logical());
  // A failed lookup leaves VSL3's attributes as they were built.
  EXPECT_EQ(Literal(Cell(var::kObjects, 1, object_row::kAttributes)),
            "{{'FEEDBACK','L',50,.F.},{'MULTISEND','L',50,.F.}}");
  EXPECT_TRUE(Run("KV_SSAP('  B')").logical());
  // The row ' b ', the first one, is the one loaded.
  EXPECT_EQ(LoadedAccessPoint(), "10.0.0.2:7002");
  EXPECT_TRUE(Run("KV_SSAP('bx')").logical());
  // The port .T. is read back as it was stored.
  EXPECT_EQ(Literal(Run("KV_OOP2('VSL3.SOCKET_PORT')")), ".T.");
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
