// What the definition verbs share: reading the mode flags, the active
// server's counters, and appending a row to a framework table or writing
// into its last row.
#ifndef ORBENTA_FRAMEWORK_ROWS_H_
#define ORBENTA_FRAMEWORK_ROWS_H_

#include <vector>

#include "framework/layout.h"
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

// Appends `cells` as a new row of the framework table `table`, tells the
// table's watchers (framework/table_watch.h), and returns the row.
rt::Value AppendRow(const VarName& table, std::vector<rt::Value> cells);

// Sets cell `cell` of the last row of the framework table `table` and tells
// the table's watchers. An empty table or a cell outside the row raises the
// bound error.
void SetLastCell(const VarName& table, int cell, const rt::Value& value);

// The last row of the framework table `table`. An empty table raises the
// bound error and gives nullptr.
const rt::Value* LastRow(const VarName& table);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_ROWS_H_
