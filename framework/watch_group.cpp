/*
 * Counts changes across a fixed set of watched state tables. Generation re-resolves each table's
 * rows when the runtime's variables version moves, then bumps one shared counter when any watch
 * reports a change.
 */
#include "framework/watch_group.h"

#include "framework/state.h"
#include "runtime/variables.h"

namespace kv {

WatchGroup::WatchGroup(std::initializer_list<const char*> tables) {
  for (const char* table : tables) tables_.push_back({table, TableWatch(table), nullptr});
}

uint64_t WatchGroup::Generation() {
  // The variables stay where they are until one is created or released.
  if (const uint64_t version = rt::VariablesVersion(); version != variables_version_) {
    for (Table& table : tables_) table.rows = &StateVar(table.name);
    variables_version_ = version;
  }
  for (const Table& table : tables_) {
    if (table.watch.Check(*table.rows) != TableWatch::Change::kNone) {
      ++generation_;
      // Every table is marked seen, not only the changed one, so changes in several tables between
      // two calls cost one increment.
      for (Table& seen : tables_) seen.watch.Seen(*seen.rows);
      break;
    }
  }
  return generation_;
}

}  // namespace kv
