/*
 * Tests KV_ON and KV_NEWSERVER against the framework fixture. The fixture's hook_ records raised
 * errors, and console_ records written rows, colors and keys. InitialState lists every public
 * variable with its expected value, and the first two tests compare the live variables with it. It
 * checks both content and the absence of shared arrays. The remaining tests build servers and
 * check the active row, duplicates, resets by a second KV_ON, bound errors, the trace screen and
 * the level-2 registrar.
 */
#include "framework/core/state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/counters.h"
#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/compare.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using StateTest = FrameworkTest;

// Values alike in type and content: arrays cell by cell, whatever array
// holds them.
bool Same(const rt::Value& a, const rt::Value& b) {
  // A type mismatch fails before anything else, so 0 and false never compare alike.
  if (a.type() != b.type()) return false;
  if (!a.is_array()) return rt::ValuesEqual(a, b, rt::Equality::kExact);
  // Arrays are compared cell by cell from 1, recursing into nested lists; the array's identity
  // does not matter.
  if (a.Len() != b.Len()) return false;
  for (size_t cell = 1; cell <= a.Len(); ++cell) {
    if (!Same(a.At(cell), b.At(cell))) return false;
  }
  return true;
}

rt::Value List() { return rt::Value::NewArray(); }

// KV_SYSMEM as KV_ON leaves it, cells first to last in runs of one value.
rt::Value InitialSysmem() {
  // Each run gives cells first through last one initial value. A maker function is used, not a
  // Value, so every list cell gets a new array.
  const struct {
    int first;
    int last;
    rt::Value (*initial)();
  } kRuns[] = {
      {1, 3, [] { return rt::Value(0); }},
      {4, 4, List},
      {5, 6, [] { return rt::Value(0); }},
      {7, 7, [] { return rt::Value(""); }},
      {8, 8, [] { return rt::Value(1); }},
      {9, 9, List},
      {10, 23, [] { return rt::Value(0); }},
      {24, 24, List},
      {25, 27, [] { return rt::Value(""); }},
      {28, 28, [] { return rt::Value(1); }},
      {29, 29, [] { return rt::Value(""); }},
      {30, 30, [] { return rt::Value(false); }},
      {31, 31, [] { return rt::Value(0); }},
      {32, 32, [] { return rt::Value(""); }},
      {33, 33, [] { return rt::Value(true); }},
      {34, 38, [] { return rt::Value(""); }},
      {39, 39, [] { return rt::Value(0); }},
      {40, 40, [] { return rt::Value(false); }},
      {41, 41, [] { return rt::Value(""); }},
      {42, 44, [] { return rt::Value(false); }},
      {45, 45, List},
      {46, 46, [] { return rt::Value(0); }},
      {47, 50, List},
      {51, 54, [] { return rt::Value(0); }},
  };
  rt::Value sysmem = List();
  for (const auto& run : kRuns) {
    // Checks that the runs are contiguous. After {1, 3} the length is 3, so the next run must
    // start at 4. The last run ends the record at 54 cells.
    EXPECT_EQ(static_cast<int>(sysmem.Len()) + 1, run.first);
    for (int cell = run.first; cell <= run.last; ++cell) sysmem.Append(run.initial());
  }
  return sysmem;
}

rt::Value ListOfEmptyLists(int count) {
  rt::Value lists = List();
  for (int list = 0; list < count; ++list) lists.Append(List());
  return lists;
}

// The public variables of a fresh framework, in the order KV_ON creates
// them, with their initial values.
const std::vector<std::pair<std::string, rt::Value>>& InitialState() {
  // Built once and kept for every test; its order must match rt::PublicNames exactly.
  static const std::vector<std::pair<std::string, rt::Value>> state = {
      {"KV_VISIBLE", false},
      {"KV_SERVERS", List()},
      {"KV_AS", 0},
      {"KV_FLAG", 0},
      {"KV_FLAG2", 0},
      {"KV_FLAG3", 0},
      {"KV_RESISTANCES", List()},
      {"KV_ATOMS", List()},
      {"KV_SHELLS", List()},
      {"KV_SUBSHELLS", List()},
      {"KV_VARS", List()},
      {"KV_VESSELS", List()},
      {"KV_VSATOMS", List()},
      {"KV_REACTIONS", List()},
      {"KV_RITEMS", List()},
      {"KV_CIRCUITS", List()},
      {"KV_BRANCHES", List()},
      {"KV_RES", List()},
      {"KV_VETOS", List()},
      {"KV_CHANNELS", List()},
      {"KV_CONNECTIONS", List()},
      {"KV_SYSMEM", InitialSysmem()},
      {"KV_KVSYS", ListOfEmptyLists(23)},
      {"KV_NETS", List()},
      {"KV_VDFSA", List()},
      {"KV_AREAS", List()},
      {"KV_IDLE", List()},
      {"KV_CLASSES", List()},
      {"KV_OBJECTS", List()},
      {"KV_SAP", List()},
      {"KV_ESRES", List()},
      {"KV_ESGOAL", List()},
      {"KV_ESSTEP", List()},
  };
  return state;
}

// Every array inside `value`, itself included.
void CollectArrays(const rt::Value& value, std::vector<const rt::Value*>* arrays) {
  // Non-arrays add nothing. An array adds itself and, recursively, every array inside it, so
  // KV_KVSYS contributes itself and its 23 lists.
  if (!value.is_array()) return;
  arrays->push_back(&value);
  for (const rt::Value& element : value.Elements()) CollectArrays(element, arrays);
}

TEST_F(StateTest, OnCreatesEveryVariableInItsOrderWithItsInitialValue) {
  std::vector<std::string> names;
  for (const auto& [name, initial] : InitialState()) names.push_back(name);
  EXPECT_EQ(rt::PublicNames(), names);
  for (const auto& [name, initial] : InitialState()) {
    const rt::Value* variable = rt::FindVariable(name);
    ASSERT_NE(variable, nullptr) << name;
    EXPECT_TRUE(Same(*variable, initial)) << name << " is " << testing::Literal(*variable);
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// Arrays are shared by reference: a list that two variables or cells held
// would fill in both.
TEST_F(StateTest, EveryListOfTheStateIsAnArrayOfItsOwn) {
  std::vector<const rt::Value*> arrays;
  for (const auto& [name, initial] : InitialState()) {
    const rt::Value* variable = rt::FindVariable(name);
    ASSERT_NE(variable, nullptr) << name;
    CollectArrays(*variable, &arrays);
  }
  // Compares every pair of arrays collected from all variables, so a list shared between a
  // variable and a KV_SYSMEM cell is caught too.
  for (size_t a = 0; a < arrays.size(); ++a) {
    for (size_t b = a + 1; b < arrays.size(); ++b) {
      EXPECT_FALSE(arrays[a]->SameReference(*arrays[b])) << testing::Literal(*arrays[a]);
    }
  }
}

TEST_F(StateTest, NewServerAppendsAnActiveRowWithZeroCounters) {
  KV_NEWSERVER("Server1", "Slave", "000");
  ASSERT_EQ(Var(var::kServers).Len(), 1u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 1);
  const rt::Value& row = Var(var::kServers).At(1);
  // A server row has 38 cells, whatever arguments it was built from.
  ASSERT_EQ(row.Len(), 38u);
  EXPECT_EQ(row.At(server_row::kName).text(), "Server1");
  EXPECT_EQ(row.At(server_row::kType).text(), "Slave");
  EXPECT_EQ(row.At(server_row::kEigenvalue).text(), "000");
  EXPECT_EQ(row.At(server_row::kFireDirection).number(), 1);
  EXPECT_TRUE(row.At(server_row::kAcceptedConnections).is_array());
  EXPECT_TRUE(row.At(server_row::kFirstPoll).logical());
  EXPECT_FALSE(row.At(server_row::kShutdown).logical());
  EXPECT_EQ(row.At(server_row::kStartResistance).text(), "");
  // The twelve counter getters read the active server's row; each must be 0.
  for (auto getter : {KV_AC, KV_SC, KV_SSC, KV_EC, KV_VC, KV_RC, KV_CC, KV_BC, KV_RESC, KV_VETOSC,
                      KV_CHC, KV_CONC}) {
    EXPECT_EQ(getter().number(), 0);
  }
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_EQ(console_.clears(), 0);  // trace off: nothing written
}

TEST_F(StateTest, ServersOfOneNameAreTwoRowsWithTheirOwnCounters) {
  KV_NEWSERVER(" a ", "Slave", "000");
  // Only the first row's circuit counter becomes 5. KV_CC then reads row 2, the new active one,
  // and gets its own 0.
  ActiveServerRow().Set(server_row::kCircuitCounter, 5);
  KV_NEWSERVER(" a ", "Slave", "000");
  EXPECT_EQ(Var(var::kServers).Len(), 2u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);
  EXPECT_EQ(KV_CC().number(), 0);
  // Leading and trailing spaces of the name are kept.
  EXPECT_EQ(Cell(var::kServers, 2, server_row::kName).text(), " a ");  // stored unchanged
}

TEST_F(StateTest, SecondOnDiscardsServersTablesAndSettings) {
  KV_NEWSERVER("Server1", "Slave", "000");
  Var(var::kResistances).Append(rt::Value::NewArray(3));
  // These are the settings the second KV_ON must reset, KV_SYSMEM cell 28 back to 1 among them.
  Sysmem(sysmem::kServerLevel) = 2;
  rt::Assign(var::kFlag.text(), 4);
  KV_ON();
  EXPECT_EQ(Var(var::kServers).Len(), 0u);
  EXPECT_EQ(Var(var::kResistances).Len(), 0u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 0);
  EXPECT_EQ(Var(var::kFlag).number(), 0);
  EXPECT_EQ(Sysmem(sysmem::kServerLevel).number(), 1);
}

TEST_F(StateTest, CountersWithoutAServerRaiseTheBoundError) {
  // KV_AS is 0 here. Row 0 wraps past the table's end in ServerRowOf and raises the bound error.
  KV_AC();
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
  hook_.clear();
  KV_NEWSERVER("S", "Slave", "000");
  // KV_AS 2 points past a one-row table, so the counter read raises the bound error.
  rt::Assign(var::kActiveServer.text(), 2);
  KV_CONC();
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
}

TEST_F(StateTest, NewServerTraceShowsTheRowAndWaitsForAKey) {
  rt::Assign(var::kVisible.text(), true);
  // The trace waits for a key; feeding one lets KV_NEWSERVER return.
  console_.FeedKey('x');
  KV_NEWSERVER("Server1", "Slave", "000");
  const auto& rows = console_.rows();
  // The 19 rows are a blank row, the heading, two blank rows and the 15 fields.
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], " Creating New Server...");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], " SERVER NAME                : Server1");
  EXPECT_EQ(rows[5], " SERVER TYPE                : Slave");
  EXPECT_EQ(rows[6], " SERVER EIGENVALUE          : 000");
  EXPECT_EQ(rows[7], " ATOMS NUMBER               :          0");
  EXPECT_EQ(rows[18], " CONNECTIONS NUMBER         :          0");
  rt::ColorPair trace_colors;
  ASSERT_TRUE(rt::ParseColor("BG+/RB", &trace_colors));
  EXPECT_EQ(console_.cleared_colors(), trace_colors);
  EXPECT_EQ(console_.colors(), trace_colors);  // left in force
  EXPECT_EQ(console_.key_waits(), 1);
  EXPECT_EQ(console_.keys_taken(), "x");
}

TEST_F(StateTest, TraceOfANonTextNameRaisesButKeepsTheRow) {
  rt::Assign(var::kVisible.text(), true);
  // A number as the name cannot be shown as text. The row is appended anyway, and the trace shows
  // an empty name and goes on.
  KV_NEWSERVER(7, "Slave", rt::Value());
  EXPECT_EQ(Var(var::kServers).Len(), 1u);
  // Two errors are raised, the first of them an argument error.
  ASSERT_EQ(hook_.errors().size(), 2u);
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenArgument);
  EXPECT_EQ(console_.rows()[4], " SERVER NAME                : ");
  EXPECT_EQ(console_.rows()[5], " SERVER TYPE                : Slave");
}

TEST_F(StateTest, OnlyAVisibleTrueTurnsTheTraceOn) {
  // The number 1 is not the logical true, so the trace stays off and nothing is cleared.
  rt::Assign(var::kVisible.text(), 1);
  KV_NEWSERVER("S", "Slave", "000");
  EXPECT_EQ(console_.clears(), 0);
}

// Captureless lambdas convert to the plain function pointer that LevelTwoRegistrar is, so the
// count lives outside the lambda.
int registrations = 0;

TEST_F(StateTest, LevelTwoRegistersTheNewServerAndLevelOneDoesNot) {
  const LevelTwoRegistrar previous = SetLevelTwoRegistrar([](const rt::Value& row) {
    ++registrations;
    // Only server B, made on level 2, may reach the registrar.
    EXPECT_EQ(row.At(server_row::kName).text(), "B");
  });
  registrations = 0;
  KV_NEWSERVER("A", "Slave", "000");
  EXPECT_EQ(registrations, 0);
  Sysmem(sysmem::kServerLevel) = 2;
  KV_NEWSERVER("B", "Slave", "000");
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);
  // Restores the registrar found at the start, so later tests see the state from before this test.
  SetLevelTwoRegistrar(previous);
}

}  // namespace
}  // namespace kv
