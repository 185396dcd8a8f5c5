// What the framework's operations share: reading the mode flags and the
// active server's counters, appending a row to a framework table, and
// changing rows in place.
//
// Every change here tells the table's watchers (framework/core/table_watch.h)
// itself, after the change: an append as NoteAppended, anything else as
// NoteChanged. Framework code changes a table's rows through these, so that
// no change can leave an index trusting rows that are no longer as it saw
// them.
#ifndef ORBENTA_FRAMEWORK_CORE_ROWS_H_
#define ORBENTA_FRAMEWORK_CORE_ROWS_H_

#include <cstddef>
#include <type_traits>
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
