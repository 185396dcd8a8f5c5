#include "framework/core/table_watch.h"

#include <unordered_map>

namespace kv {
namespace {

// References stay valid as tables are added.
TableCounts& MutableCountsOf(const VarName& table) {
  static std::unordered_map<const VarName*, TableCounts> counts;
  return counts[&table];
}

}  // namespace

const TableCounts& CountsOf(const VarName& table) { return MutableCountsOf(table); }

void NoteAppended(const VarName& table) {
  ++MutableCountsOf(table).appends;
  rt::NoteWatchedChange();
}

void NoteChanged(const VarName& table) {
  ++MutableCountsOf(table).changes;
  rt::NoteWatchedChange();
}

TableWatch::TableWatch(const VarName& table, rt::CellMask cells)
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
