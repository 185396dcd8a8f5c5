/*
 * Tests the row helpers through the watchers and the error hook they reach. The first test builds
 * a fresh two-row KV_ATOMS for each case and lets a TableWatch see the table being edited. It then
 * runs one helper and compares the change the watcher reports and the atoms' names left behind.
 * The next two tests check NextId, Counter and the switches on the active server's row. The last
 * runs each helper with an index outside a table or row, compares the error records (one line each
 * from RecordOf) and checks that no row changed.
 */
#include "framework/core/rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "framework/testing/test_fixture.h"
#include "runtime/error.h"
#include "runtime/value.h"

namespace kv {
namespace {

using RowsTest = FrameworkTest;
using Change = TableWatch::Change;

// An error record as one line: subsystem/subcode, description, operation
// and the arguments (an array as A and its length).
std::string RecordOf(const rt::Error& error) {
  // The line reads as subsystem/subcode, description, operation and arguments, as in "BASE/1133
  // Bound error: array assign {A3, 4}" for cell 4 of a three-cell row.
  std::string line = error.subsystem.text() + "/" + rt::NumberText(error.sub_code.number()) + " " +
                     error.description.text() + ": " + error.operation.text() + " {";
  for (size_t k = 0; k < error.args.size(); ++k) {
    const rt::Value& arg = error.args[k];
    if (k > 0) line += ", ";
    // An array argument shows only as A and its length, so records do not depend on the rows'
    // contents; anything that is not a number, text or array prints as "?".
    line += arg.is_array()    ? "A" + std::to_string(arg.Len())
            : arg.is_number() ? rt::NumberText(arg.number())
            : arg.is_text()   ? "'" + arg.text() + "'"
                              : "?";
  }
  return line + "}";
}

std::vector<std::string> Records(const rt::RecordingHook& hook) {
  std::vector<std::string> records;
  for (const rt::Error& error : hook.errors()) records.push_back(RecordOf(error));
  return records;
}

// What a watcher of the table, which saw it just before, finds after each
// helper, and what the helper did to the rows.
TEST_F(RowsTest, EachHelpersChangeIsSeenByAWatcherOfTheTable) {
  // A server must exist, because SetServerCell, NextId and SetActiveSwitch act on the active
  // server's row.
  KV_NEWSERVER("Server1", "Slave", "000");
  const struct {
    const char* what;
    const VarName& table;
    void (*edit)();
    Change seen;
    const char* names_after;  // the atoms' names, for edits of KV_ATOMS
  } kCases[] = {
      {"AppendRow", var::kAtoms,
       [] {
         AppendRow(var::kAtoms, {1, 3, "C"});
       },
       Change::kAppended, "ABC"},
      {"SetCell", var::kAtoms,
       [] { SetCell(var::kAtoms, StateVar(var::kAtoms).At(1), atom_row::kName, "Z"); },
       Change::kOther, "ZB"},
      {"SetLastCell", var::kAtoms, [] { SetLastCell(var::kAtoms, atom_row::kName, "Y"); },
       Change::kOther, "AY"},
      {"DeleteRow", var::kAtoms, [] { DeleteRow(var::kAtoms, 1); }, Change::kOther, "B"},
      {"EditRows", var::kAtoms,
       [] { EditRows(var::kAtoms, [] { StateVar(var::kAtoms).Delete(2); }); }, Change::kOther, "A"},
      {"EditRows that says it changed", var::kAtoms,
       [] {
         // A lambda that answers takes the checked branch of EditRows; it answers true here, so
         // the watcher sees kOther.
         EditRows(var::kAtoms, [] {
           StateVar(var::kAtoms).At(2).Set(atom_row::kName, "X");
           return true;
         });
       },
       Change::kOther, "AX"},
      {"EditRows that changed nothing", var::kAtoms,
       [] { EditRows(var::kAtoms, [] { return false; }); }, Change::kNone, "AB"},
      {"SetServerCell", var::kServers, [] { SetServerCell(server_row::kInputChannel, "IN"); },
       Change::kOther, "AB"},
      {"NextId", var::kServers, [] { NextId(server_row::kAtomCounter); }, Change::kOther, "AB"},
      {"SetActiveSwitch", var::kServers, [] { SetActiveSwitch(ServerSwitch::kRestart, true); },
       Change::kNone, "AB"},
  };
  for (const auto& c : kCases) {
    Var(var::kAtoms) = rt::Value::NewArray();
    AppendRow(var::kAtoms, {1, 1, "A"});
    AppendRow(var::kAtoms, {1, 2, "B"});
    TableWatch watch(c.table);
    // Seen is taken after the setup appends, so only the edit's change counts. SetActiveSwitch
    // expects kNone because switches tell no watcher, and the EditRows whose lambda answers false
    // skips NoteChanged.
    watch.Seen(Var(c.table));
    c.edit();
    EXPECT_EQ(watch.Check(Var(c.table)), c.seen) << c.what;
    std::string names;
    // Names are joined in row order, so "ZB" means row 1 was renamed and row 2 kept.
    for (const rt::Value& row : Var(var::kAtoms).Elements())
      names += row.At(atom_row::kName).text();
    EXPECT_EQ(names, c.names_after) << c.what;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// NextId counts on from the cell it was given and hands out the new value;
// Counter reads it back.
TEST_F(RowsTest, NextIdCountsOnAndCounterReadsIt) {
  KV_NEWSERVER("Server1", "Slave", "000");
  // The counter starts at 0, so the first NextId gives 1 and the second gives 2.
  EXPECT_EQ(NextId(server_row::kVetoCounter).number(), 1);
  EXPECT_EQ(NextId(server_row::kVetoCounter).number(), 2);
  EXPECT_EQ(Counter(server_row::kVetoCounter).number(), 2);
  // Another counter cell stays 0, untouched by the veto counter's increments.
  EXPECT_EQ(Counter(server_row::kChannelCounter).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
}

// The switches change the active server's row, and only that one.
TEST_F(RowsTest, SwitchesSetTheActiveServersCell) {
  KV_NEWSERVER("Server1", "Slave", "000");
  KV_NEWSERVER("Server2", "Slave", "000");
  // Server2, created last, is active, so row 2 gets 7 while row 1 keeps 0.
  SetActiveSwitch(ServerSwitch::kWorkingCircuit, 7);
  // Row 1 is passed explicitly: SetLogicalSwitch needs no active server.
  SetLogicalSwitch(Var(var::kServers).At(1), ServerSwitch::kRunningAsMethod, true);
  EXPECT_EQ(Cell(var::kServers, 2, server_row::kWorkingCircuit).number(), 7);
  EXPECT_EQ(Cell(var::kServers, 1, server_row::kWorkingCircuit).number(), 0);
  EXPECT_TRUE(Cell(var::kServers, 1, server_row::kRunningAsMethod).logical());
  EXPECT_FALSE(Cell(var::kServers, 2, server_row::kRunningAsMethod).logical());
  EXPECT_TRUE(hook_.errors().empty());
}

// The bound errors the helpers promise, with their records; none changes
// a row.
TEST_F(RowsTest, IndexesOutsideTheTableRaiseTheBoundError) {
  const struct {
    const char* what;
    void (*edit)();
    std::vector<std::string> records;
  } kCases[] = {
      {"LastRow of an empty table",
       [] { EXPECT_EQ(LastRow(var::kShells), nullptr); },
       {"BASE/1132 Bound error: array access {A0, 0}"}},
      {"SetLastCell of an empty table",
       [] { SetLastCell(var::kShells, shell_row::kName, "X"); },
       {"BASE/1132 Bound error: array access {A0, 0}"}},
      {"SetLastCell past the row",
       [] { SetLastCell(var::kAtoms, 4, "X"); },
       {"BASE/1133 Bound error: array assign {A3, 4}"}},
      {"SetCell past the row",
       [] { SetCell(var::kAtoms, StateVar(var::kAtoms).At(1), 9, "X"); },
       {"BASE/1133 Bound error: array assign {A3, 9}"}},
      {"SetCell of cell 0",
       [] { SetCell(var::kAtoms, StateVar(var::kAtoms).At(1), 0, "X"); },
       {"BASE/1133 Bound error: array assign {A3, 0}"}},
      {"DeleteRow past the table",
       [] { DeleteRow(var::kAtoms, 3); },
       {"BASE/1132 Bound error: array delete {A2, 3}"}},
      {"DeleteRow 0",
       [] { DeleteRow(var::kAtoms, 0); },
       {"BASE/1132 Bound error: array delete {A2, 0}"}},
      {"SetSwitch past a cut row",
       [] {
         // The three-cell row stops short of the switch cell, so the record shows the cell number
         // SetSwitch was given, cast from the enum.
         const rt::Value row = rt::Value::NewArray(3);
         SetSwitch(row, ServerSwitch::kRestart, true);
       },
       {"BASE/1133 Bound error: array assign {A3, 17}"}},
  };
  for (const auto& c : kCases) {
    Var(var::kAtoms) = rt::Value::NewArray();
    AppendRow(var::kAtoms, {1, 1, "A"});
    AppendRow(var::kAtoms, {1, 2, "B"});
    // Clears the records so that only the edit's own errors are compared.
    hook_.clear();
    c.edit();
    EXPECT_EQ(Records(hook_), c.records) << c.what;
    // A bound error must leave both tables as set up: two atoms, row 1 still named A, and
    // KV_SHELLS empty, which is why its LastRow raises.
    EXPECT_EQ(Var(var::kAtoms).Len(), 2u) << c.what;
    EXPECT_EQ(Var(var::kAtoms).At(1).At(atom_row::kName).text(), "A") << c.what;
    EXPECT_EQ(Var(var::kShells).Len(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace kv
