#include "framework/core/watch_group.h"

#include "framework/core/state.h"

namespace kv {

WatchGroup::WatchGroup(std::initializer_list<WatchedTable> tables) {
  for (const WatchedTable& table : tables) {
    tables_.push_back({table.name, TableWatch(*table.name, table.cells), nullptr});
  }
}

uint64_t WatchGroup::Recheck() {
  // The variables stay where they are until one is created or released.
  if (const uint64_t version = rt::VariablesVersion(); version != variables_version_) {
    for (Table& table : tables_) table.rows = &StateVar(*table.name);
    variables_version_ = version;
  }
  bool changed = false;
  all_arrays_ = true;
  for (Table& table : tables_) {
    // The walks that the caches stand for read every row.
    changed |= table.watch.CatchUp(
        *table.rows, [] {}, [&table](const rt::Value& row, size_t) { table.watch.Watch(row); });
    all_arrays_ = all_arrays_ && table.rows->is_array();
  }
  if (changed) ++generation_;
  unchanged_at_ = rt::WatchedChanges();
  return generation_;
}

}  // namespace kv
