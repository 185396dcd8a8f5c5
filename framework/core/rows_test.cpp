#include "framework/core/rows.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "framework/testing/test_fixture.h"

namespace kv {
namespace {

using RowsTest = FrameworkTest;

// Every edit tells the table's watchers itself, once, and the way it
// changed the table.
TEST_F(RowsTest, EveryEditTellsTheTableItChanges) {
  KV_NEWSERVER("Server1", "Slave", "000");
  const struct {
    const char* what;
    const VarName& table;
    uint64_t appends;
    uint64_t changes;
    void (*edit)();
  } kCases[] = {
      {"AppendRow", var::kAtoms, 1, 0,
       [] {
         AppendRow(var::kAtoms, {1, 3, "C"});
       }},
      {"SetCell", var::kAtoms, 0, 1,
       [] { SetCell(var::kAtoms, StateVar(var::kAtoms).At(1), atom_row::kName, "Z"); }},
      {"SetLastCell", var::kAtoms, 0, 1, [] { SetLastCell(var::kAtoms, atom_row::kName, "Y"); }},
      {"DeleteRow", var::kAtoms, 0, 1, [] { DeleteRow(var::kAtoms, 1); }},
      {"SetServerCell", var::kServers, 0, 1,
       [] { SetServerCell(server_row::kInputChannel, "IN"); }},
      {"EditRows", var::kAtoms, 0, 1,
       [] {
         EditRows(var::kAtoms, [] { StateVar(var::kAtoms).At(1).Set(atom_row::kName, "X"); });
       }},
      {"EditRows that changed", var::kAtoms, 0, 1,
       [] { EditRows(var::kAtoms, [] { return true; }); }},
      {"EditRows that changed nothing", var::kAtoms, 0, 0,
       [] { EditRows(var::kAtoms, [] { return false; }); }},
  };
  AppendRow(var::kAtoms, {1, 1, "A"});
  AppendRow(var::kAtoms, {1, 2, "B"});
  for (const auto& c : kCases) {
    const TableCounts before = CountsOf(c.table);
    c.edit();
    EXPECT_EQ(CountsOf(c.table).appends - before.appends, c.appends) << c.what;
    EXPECT_EQ(CountsOf(c.table).changes - before.changes, c.changes) << c.what;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
