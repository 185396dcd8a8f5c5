#include "framework/table_watch.h"

#include <string_view>
#include <unordered_map>

namespace kv {
namespace {

// By the table's name, not its address: a name constant used in two
// translation units need not be one string in memory. References stay valid
// as tables are added.
TableCounts& MutableCountsOf(const char* table) {
  static std::unordered_map<std::string_view, TableCounts> counts;
  return counts[table];
}

}  // namespace

const TableCounts& CountsOf(const char* table) { return MutableCountsOf(table); }

void NoteAppended(const char* table) {
  ++MutableCountsOf(table).appends;
  rt::NoteWatchedChange();
}

void NoteChanged(const char* table) {
  ++MutableCountsOf(table).changes;
  rt::NoteWatchedChange();
}

TableWatch::TableWatch(const char* table, rt::CellMask cells)
    : counts_(&MutableCountsOf(table)), cells_(cells), shared_changes_(&rt::SharedWatchChanges()) {}

void TableWatch::Seen(const rt::Value& rows) {
  rows.Watch(&counts_->changes, rt::kAllCells, /*rows=*/true);
  rows_ = rows;
  elements_ = rows.ElementsIfArray();
  length_ = elements_ != nullptr ? elements_->size() : 0;
  seen_counts_ = *counts_;
  seen_shared_changes_ = *shared_changes_;
  unchanged_at_ = rt::WatchedChanges();
}

void TableWatch::Watch(const rt::Value& row) const {
  row.Watch(&counts_->changes, cells_, /*rows=*/false);
}

}  // namespace kv
