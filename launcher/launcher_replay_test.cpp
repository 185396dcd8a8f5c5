// Replays the framework calls of the launcher's start-up and start
// procedure, MAIN's definitions made by the launcher's own code, and checks
// the state they leave, with recorders in place of the launcher's code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/procedures.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "launcher/procedures.h"
#include "runtime/compare.h"
#include "runtime/evaluator.h"

namespace kv {
namespace {

using Strings = std::vector<std::string>;

class LauncherReplayTest : public FrameworkTest {
 protected:
  // The recorders are registered before the framework's procedures, so they take the launcher's
  // names first and note each call the framework makes to the launcher's code.
  LauncherReplayTest() {
    testing::RegisterRecorders();
    RegisterFrameworkProcedures();
  }
};

// Replays MAIN's framework part without MAIN itself: the server, DefineMainCircuit, then KV_CALLR,
// which should run the resistance's code exactly once.
TEST_F(LauncherReplayTest, StartProcedureLeavesOneServerItsCircuitAndItsCode) {
  KV_ON();
  KV_NEWSERVER("Server1", "Slave", "000");
  launcher::DefineMainCircuit();
  KV_CALLR(launcher::kMainAddress);

  EXPECT_EQ(testing::Calls(), Strings{"R5139381072_1()@1"});
  ASSERT_EQ(Var(var::kServers).Len(), 1u);
  EXPECT_EQ(Cell(var::kServers, 1, server_row::kName).text(), "Server1");
  EXPECT_EQ(Cell(var::kServers, 1, server_row::kType).text(), "Slave");
  EXPECT_EQ(Cell(var::kServers, 1, server_row::kEigenvalue).text(), "000");
  EXPECT_EQ(Var(var::kActiveServer).number(), 1);
  // Whole expected rows of the four tables that DefineMainCircuit fills with one row each; each
  // row is compared cell by cell with exact equality.
  const struct {
    const VarName& table;
    std::vector<rt::Value> row;
  } kRows[] = {
      {var::kCircuits, {1, 1, "Main", "", "OFF"}},
      {var::kBranches, {1, 1, 1, "Main", 0, "OFF"}},
      {var::kRes, {1, 1, 1, 1, "Main"}},
      {var::kIdle, {1, "WIN32EVENTS"}},
  };
  for (const auto& expected : kRows) {
    ASSERT_EQ(Var(expected.table).Len(), 1u) << expected.table.text();
    const rt::Value& row = Var(expected.table).At(1);
    ASSERT_EQ(row.Len(), expected.row.size()) << expected.table.text();
    // Runtime rows count their cells from 1, the expected vector from 0, hence cell - 1.
    for (size_t cell = 1; cell <= row.Len(); ++cell) {
      EXPECT_TRUE(rt::ValuesEqual(row.At(cell), expected.row[cell - 1], rt::Equality::kExact))
          << expected.table.text() << " cell " << cell;
    }
  }
  // Two code rows, in the order DefineMainCircuit registers them: the idle entry WIN32EVENTS
  // first, then the resistance's code with its address and server 1.
  ASSERT_EQ(Var(var::kResistances).Len(), 2u);
  EXPECT_EQ(Cell(var::kResistances, 1, code_row::kCallText).text(), "WIN32EVENTS()");
  EXPECT_EQ(Cell(var::kResistances, 1, code_row::kAddress).text(), "WIN32EVENTS");
  EXPECT_EQ(Cell(var::kResistances, 2, code_row::kCallText).text(), "R5139381072_1()");
  EXPECT_EQ(Cell(var::kResistances, 2, code_row::kAddress).text(), "Circuits\\Main\\Main\\Main");
  EXPECT_EQ(Cell(var::kResistances, 2, code_row::kServer).number(), 1);
  // The last flag values: DefineMainCircuit leaves the first two at 4 and 3 and raises the third
  // from 2 to 3 after the circuit, branch and resistance exist.
  EXPECT_EQ(Var(var::kFlag).number(), 4);
  EXPECT_EQ(Var(var::kFlag2).number(), 3);
  EXPECT_EQ(Var(var::kFlag3).number(), 3);
  // None of the matter, vessel or connection tables is touched by the start procedure.
  for (const VarName* untouched : {&var::kAtoms, &var::kVars, &var::kVetos, &var::kChannels,
                                   &var::kConnections, &var::kVessels, &var::kReactions}) {
    EXPECT_EQ(Var(*untouched).Len(), 0u) << untouched->text();
  }
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_EQ(console_.clears(), 0);  // the launcher never turns the trace on
}

// Framework procedures reached through evaluated call texts, whatever the case of the procedure
// name: both "kv_newserver" and "KV_NEWSERVER" forms reach it.
TEST_F(LauncherReplayTest, CallTextsReachTheFrameworkByName) {
  rt::Evaluate("kv_newserver('Server1', 'Slave', '000')");
  rt::Evaluate("KV_NEWR('WIN32EVENTS()', 'WIN32EVENTS')");
  // KV_GRFUNC finds the call text of "WIN32EVENTS" from the lower-case address "win32events".
  EXPECT_EQ(rt::Evaluate("KV_GRFUNC('win32events')").text(), "WIN32EVENTS()");
  EXPECT_EQ(rt::Evaluate("KV_CALLR('WIN32EVENTS')").text(), "WIN32EVENTS");
  // The variable verbs below run with all three flags at 1.
  SetFlags(1, 1, 1);
  rt::Evaluate("KV_NEWVAR('A', 1)");
  rt::Evaluate("KV_NEWVAR('B', 1, NIL)");
  // A variable created with no value holds the text "NULL", while one given NIL holds the empty
  // value.
  EXPECT_EQ(Cell(var::kVars, 1, electron_row::kValue).text(), "NULL");
  EXPECT_TRUE(Cell(var::kVars, 2, electron_row::kValue).is_empty());
  // KV_EC gives 2 here, after the two variables were created.
  EXPECT_EQ(rt::Evaluate("KV_EC()").number(), 2);
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
