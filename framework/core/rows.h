// What the framework's operations share: reading the mode flags and the
// active server's counters, appending a row to a framework table, and
// changing rows in place.
//
// Framework code changes a framework table only through these, so that an
// index over any cell sees every change. Each tells the table's watchers
// (framework/core/table_watch.h) itself, after the change: an append as
// NoteAppended, anything else as NoteChanged. The one exception is the
// switches (SetSwitch and its kin): the cells of a server's row that
// ServerSwitch names, which no index or cache reads, change without
// telling, as the run loop and every method call set them.
#ifndef ORBENTA_FRAMEWORK_CORE_ROWS_H_
#define ORBENTA_FRAMEWORK_CORE_ROWS_H_

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"

namespace kv {

// The mode flags KV_FLAG, KV_FLAG2 and KV_FLAG3, read as numbers at each
// test (a value that is not a number raises the argument error).
double Flag();
double Flag2();
double Flag3();

// The current value of counter cell `cell` of the active server's row: the
// id of the parent created last (0 before any).
rt::Value Counter(int cell);

// Adds one to counter cell `cell` of the active server's row and returns the
// new value, the id of the row about to be appended.
rt::Value NextId(int cell);

// Appends `cells` as a new row of the framework table `table` and returns
// the row.
rt::Value AppendRow(const VarName& table, std::vector<rt::Value> cells);

// Sets cell `cell` of the last row of the framework table `table`. An empty
// table or a cell outside the row raises the bound error.
void SetLastCell(const VarName& table, int cell, const rt::Value& value);

// The last row of the framework table `table`. An empty table raises the
// bound error and gives nullptr.
const rt::Value* LastRow(const VarName& table);

// Sets cell `cell` of `row`, a row of the framework table `table`. A cell
// outside the row raises the bound error.
void SetCell(const VarName& table, const rt::Value& row, size_t cell, const rt::Value& value);

// Sets cell `cell` of the active server's row, KV_SERVERS[KV_AS].
void SetServerCell(int cell, const rt::Value& value);

// The cells of a server's row that no index or cache reads: what the
// firing controls, the run loop, KV_WITHOBJ and the method calls set as
// they run. An index that comes to read one of them takes it out of this
// list; the compiler then names every write that must tell the watchers
// instead (SetCell, SetServerCell).
enum class ServerSwitch : int {
  kShutdown = server_row::kShutdown,
  kRestart = server_row::kRestart,
  kFireDirection = server_row::kFireDirection,
  kWorkingCircuit = server_row::kWorkingCircuit,
  kWorkingBranch = server_row::kWorkingBranch,
  kStartResistance = server_row::kStartResistance,
  kWithObjectName = server_row::kWithObjectName,
  kWithObjectNumber = server_row::kWithObjectNumber,
  kRunningAsMethod = server_row::kRunningAsMethod,
  kMethodObjectName = server_row::kMethodObjectName,
};

// Sets switch `cell` of `server`, a row of KV_SERVERS, telling no watcher.
// A cell outside the row raises the bound error.
inline void SetSwitch(const rt::Value& server, ServerSwitch cell, rt::Value value) {
  server.Set(static_cast<size_t>(cell), std::move(value));
}
// The same for a logical, set in place over a logical (Value::SetLogical);
// inlined always, as every method call sets two.
[[gnu::always_inline]] inline void SetLogicalSwitch(const rt::Value& server, ServerSwitch cell,
                                                    bool on) {
  server.SetLogical(static_cast<size_t>(cell), on);
}
// The same for a text, set in place over a text (Value::SetText).
[[gnu::always_inline]] inline void SetTextSwitch(const rt::Value& server, ServerSwitch cell,
                                                 std::string_view text) {
  server.SetText(static_cast<size_t>(cell), text);
}

// Sets switch `cell` of the active server's row (see SetSwitch).
void SetActiveSwitch(ServerSwitch cell, const rt::Value& value);

// Removes row `row` of the framework table `table`; a row outside the table
// raises the bound error.
void DeleteRow(const VarName& table, size_t row);

// Runs `edit`, which changes rows of the framework table `table` in place,
// removes them or moves them, and then tells the table's watchers. An `edit`
// that answers says with its answer whether it changed anything; the
// watchers are told only when it did.
template <typename Edit>
void EditRows(const VarName& table, Edit&& edit) {
  if constexpr (std::is_void_v<std::invoke_result_t<Edit&>>) {
    edit();
    NoteChanged(table);
  } else if (edit()) {
    NoteChanged(table);
  }
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_ROWS_H_
