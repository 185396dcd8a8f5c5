/*
 * Tests the firing controls against a fixed two-server script. They check which cells each call
 * writes, that a selection stays when a name does not match, and that working rows are numbered
 * over the whole table. No error reaches the hook except where a working row lies past its table.
 */
#include "framework/circuits/fire_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/testing/fire_script.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"

namespace kv {
namespace {

using testing::Branch;
using testing::Circuit;
using testing::Do;
using testing::Server;

// Server 1 with circuits "Alpha" (branches "One", "Two ") and "Beta ",
// server 2 with circuits "Gamma" and "Alpha" (branch "One"); server 1 active.
class FireControlsTest : public FrameworkTest {
 protected:
  // The script gives KV_CIRCUITS rows 1 Alpha and 2 Beta for S1, and 3 Gamma and 4 Alpha for S2.
  // KV_BRANCHES gets rows 1 One and 2 Two under S1's Alpha, and 3 One under S2's Alpha. The
  // expected numbers below are these row numbers.
  FireControlsTest() {
    testing::StartScript();
    Server("S1");
    Circuit("Alpha", "OFF");
    Branch("One", "OFF");
    Branch("Two ", "OFF");
    Circuit("Beta ", "OFF");
    Server("S2");
    Circuit("Gamma", "OFF");
    Circuit("Alpha", "OFF");
    Branch("One", "OFF");
    Do("SWITCHTO(1)");
  }

  static rt::Value& ServerCell(int server, int cell) { return Cell(var::kServers, server, cell); }
  static std::string Table(const VarName& table) { return testing::Literal(Var(table)); }
};

TEST_F(FireControlsTest, FlagsDirectionAndStartResistanceGoToTheActiveServersRow) {
  const struct {
    const char* call;
    int cell;
    const char* value;
  } kCases[] = {
      {"KV_SHUTDOWN()", server_row::kShutdown, ".T."},
      {"KV_RESTART()", server_row::kRestart, ".T."},
      {"KV_SDUP()", server_row::kFireDirection, "2"},
      {"KV_SDDU()", server_row::kFireDirection, "3"},
      {"KV_SDUD()", server_row::kFireDirection, "4"},
      {"KV_SDDOWN()", server_row::kFireDirection, "1"},
      {"KV_SMSR(' Circuits\\x ')", server_row::kStartResistance, "' Circuits\\x '"},
      {"KV_SMSR(7)", server_row::kStartResistance, "7"},
  };
  // The cases run in order on one row, so each direction overwrites the last. The start resistance
  // is stored with its blanks, and a number is stored as it is.
  for (const auto& c : kCases) {
    EXPECT_TRUE(Run(c.call).is_empty()) << c.call;
    EXPECT_EQ(testing::Literal(ServerCell(1, c.cell)), c.value) << c.call;
  }
  // Server 2 keeps its false shutdown flag and direction 1, showing that only the active server's
  // row was written.
  EXPECT_FALSE(ServerCell(2, server_row::kShutdown).logical());
  EXPECT_EQ(ServerCell(2, server_row::kFireDirection).number(), 1);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(FireControlsTest, WorkingCircuitIsTheActiveServersFirstRowOfTheExactTrimmedUpperName) {
  const struct {
    int server;
    const char* name;
    double selected;  // cell 19 afterwards, from 0 before the first case
  } kCases[] = {
      {1, " alpha ", 1},  // case and surrounding blanks do not matter
      {1, "Alp", 1},      // a beginning is not the name: the selection stays
      {1, "beta", 2},     // the stored trailing blank is trimmed too
      {1, "gamma", 2},    // another server's circuit
      {2, "ALPHA", 4},    // server 2's own "Alpha", after server 1's
      {2, "", 4},
  };
  // Each case starts from the previous selection. "Alp", "gamma" under server 1 and "" leave the
  // selection as it was, and server 2's "ALPHA" selects row 4.
  for (const auto& c : kCases) {
    Var(var::kActiveServer) = c.server;
    Run(std::string("KV_WCIRCUIT('") + c.name + "')");
    EXPECT_EQ(ServerCell(c.server, server_row::kWorkingCircuit).number(), c.selected) << c.name;
  }
  // Server 2 is still active, so only its working circuit is cleared; server 1's stays on Beta,
  // row 2.
  Run("KV_EWCIRCUIT()");
  EXPECT_EQ(ServerCell(2, server_row::kWorkingCircuit).number(), 0);
  EXPECT_EQ(ServerCell(1, server_row::kWorkingCircuit).number(), 2);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(FireControlsTest, WorkingCircuitSettersWriteItsRow) {
  Run("KV_WCIRCUIT('beta')");
  Run("KV_SMSON()");
  Run("KV_SMRES(' comp ')");
  // Beta's row after the setters: the companion address keeps its blanks and the switch reads
  // "ON".
  EXPECT_EQ(testing::Literal(Var(var::kCircuits).At(2)), "{1,2,'Beta ',' comp ','ON'}");
  Run("KV_SMSOFF()");
  EXPECT_EQ(Cell(var::kCircuits, 2, circuit_row::kSwitch).text(), "OFF");
  // The row the cell names, whichever server owns it.
  ServerCell(1, server_row::kWorkingCircuit) = 3;
  Run("KV_SMSON()");
  EXPECT_EQ(Cell(var::kCircuits, 3, circuit_row::kSwitch).text(), "ON");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(FireControlsTest, WorkingBranchIsOfTheWorkingCircuitAndTheActiveServer) {
  Run("KV_WCIRCUIT('Alpha')");
  Run("KV_WBRANCH('two')");
  EXPECT_EQ(ServerCell(1, server_row::kWorkingBranch).number(), 2);
  // "Tw" is only the beginning of "Two ", so the working branch stays 2.
  Run("KV_WBRANCH('Tw')");
  EXPECT_EQ(ServerCell(1, server_row::kWorkingBranch).number(), 2);
  Run("KV_WCIRCUIT('beta')");
  Run("KV_WBRANCH('one')");  // "One" is Alpha's
  EXPECT_EQ(ServerCell(1, server_row::kWorkingBranch).number(), 2);

  Var(var::kActiveServer) = 2;
  Run("KV_WCIRCUIT('alpha')");
  Run("KV_WBRANCH(' ONE ')");  // not server 1's "One" of circuit 1: server 2's
  EXPECT_EQ(ServerCell(2, server_row::kWorkingBranch).number(), 3);
  Run("KV_SSON()");
  Run("KV_SPARALLEL('p')");
  // Row 3 after both setters: parallel value 'p' and switch ON.
  EXPECT_EQ(testing::Literal(Var(var::kBranches).At(3)), "{2,2,1,'One','p','ON'}");
  EXPECT_EQ(Run("KV_GBSS()").text(), "ON");
  EXPECT_EQ(Run("KV_GPARALLEL()").text(), "p");
  Run("KV_SSOFF()");
  EXPECT_EQ(Run("KV_GBSS()").text(), "OFF");
  Run("KV_EWBRANCH()");
  EXPECT_EQ(ServerCell(2, server_row::kWorkingBranch).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(FireControlsTest, WithNothingSelectedTheSettersChangeNothingAndTheGettersAnswerEmpty) {
  // A search for "One" under circuit 1 would pick row 1, so the preset 2 surviving shows that no
  // search ran.
  ServerCell(1, server_row::kWorkingBranch) = 2;
  Run("KV_WBRANCH('One')");  // no working circuit: not even a search
  EXPECT_EQ(ServerCell(1, server_row::kWorkingBranch).number(), 2);
  ServerCell(1, server_row::kWorkingBranch) = 0;

  // The tables are compared as literals before and after, so any changed cell shows up.
  const std::string circuits = Table(var::kCircuits);
  const std::string branches = Table(var::kBranches);
  for (const char* call : {"KV_SMSON()", "KV_SMSOFF()", "KV_SMRES('x')", "KV_SSON()", "KV_SSOFF()",
                           "KV_SPARALLEL(9)"}) {
    EXPECT_TRUE(Run(call).is_empty()) << call;
  }
  EXPECT_EQ(Table(var::kCircuits), circuits);
  EXPECT_EQ(Table(var::kBranches), branches);
  EXPECT_TRUE(Run("KV_GBSS()").is_empty());
  EXPECT_TRUE(Run("KV_GPARALLEL()").is_empty());
  for (const char* call : {"KV_MEFIREON()", "KV_REPSTART()", "KV_REPEND()", "KV_SIC(5)"}) {
    EXPECT_TRUE(Run(call).is_empty()) << call;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(FireControlsTest, AWorkingRowPastTheTableRaisesTheBoundErrorAndWritesNothing) {
  // 99 is past the three branch rows, so WorkingRow raises and nothing is written; OnlyError gives
  // the single recorded error.
  ServerCell(1, server_row::kWorkingBranch) = 99;
  const std::string branches = Table(var::kBranches);
  Run("KV_SSON()");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_EQ(Table(var::kBranches), branches);
}

}  // namespace
}  // namespace kv
