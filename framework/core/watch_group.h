// A number that moves on whenever one of a few framework tables has changed,
// for caches that rest on several tables at once: one TableWatch
// (framework/core/table_watch.h) per table, all checked at every Generation().
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_WATCH_GROUP_H_
#define ORBENTA_FRAMEWORK_CORE_WATCH_GROUP_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace kv {

// A table that a cache reads, and the cells of its rows that it reads.
struct WatchedTable {
  WatchedTable(const VarName& table, rt::CellMask read_cells = rt::kAllCells)  // NOLINT: a name
      : name(&table), cells(read_cells) {}
  const VarName* name;
  rt::CellMask cells;
};

// Cells `first` to `last`.
constexpr rt::CellMask Cells(int first, int last) {
  rt::CellMask cells = 0;
  for (int cell = first; cell <= last; ++cell) cells |= rt::CellBit(cell);
  return cells;
}

class WatchGroup {
 public:
  explicit WatchGroup(std::initializer_list<WatchedTable> tables);

  // The same number as at the last call while every table is as it was
  // then: no row added or removed, no watched cell of any row changed. A
  // greater one otherwise. Never 0.
  uint64_t Generation() {
    // The common case: nothing watched has changed anywhere since the last
    // call, and every table variable held an array then, which it still
    // holds: assigning over a Value that holds a table's array moves
    // WatchedChanges() on (rt::Value::Watch).
    if (rt::WatchedChanges() == unchanged_at_ && rt::VariablesVersion() == variables_version_ &&
        all_arrays_) {
      return generation_;
    }
    return Recheck();
  }

  // Marks `row`, a row of the table at `position` in the list given to the
  // constructor, that the cache keys on (TableWatch::Watch).
  void Watch(size_t position, const rt::Value& row) const { tables_[position].watch.Watch(row); }

 private:
  // Generation() by checking each table.
  uint64_t Recheck();

  struct Table {
    const VarName* name;
    TableWatch watch;
    const rt::Value* rows;
  };
  std::vector<Table> tables_;
  uint64_t variables_version_ = UINT64_MAX;  // no rows found yet
  uint64_t generation_ = 1;
  uint64_t unchanged_at_ = UINT64_MAX;  // rt::WatchedChanges() at the last Recheck
  bool all_arrays_ = false;             // every table held an array at the last Recheck
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_WATCH_GROUP_H_
