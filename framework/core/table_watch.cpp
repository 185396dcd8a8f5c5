/*
 * Keeps, for each table, a count of appends and of other changes in a process-wide map keyed by
 * the table name's address. NoteAppended and NoteChanged raise those counts and the runtime's
 * watched-change counter. A TableWatch snapshots the counts and the array in Seen, and CheckCounts
 * compares them with the current values.
 */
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
  // Raising the runtime counter sends the next Check off its inline fast path into CheckCounts.
  rt::NoteWatchedChange();
}

void NoteChanged(const VarName& table) {
  ++MutableCountsOf(table).changes;
  rt::NoteWatchedChange();
}

TableWatch::TableWatch(const VarName& table, rt::CellMask cells)
    : counts_(&MutableCountsOf(table)), cells_(cells), shared_changes_(&rt::SharedWatchChanges()) {}

TableWatch::Change TableWatch::CheckCounts(const rt::Value& rows) const {
  if (!Holds(rows)) return Change::kOther;
  const size_t length = elements_->size();
  // Any in-place change, a shorter array or a change to a shared table all mean kOther, even when
  // rows were also appended.
  if (counts_->changes != seen_counts_.changes || length < length_ ||
      *shared_changes_ != seen_shared_changes_) {
    return Change::kOther;
  }
  // A longer array with no other kind of change counts as an append only.
  if (length > length_) return Change::kAppended;
  // Appends with no row to show for them were undone by something that did
  // not say so: trust nothing.
  if (counts_->appends != seen_counts_.appends) return Change::kOther;
  // Records the point at which nothing changed, so the next Check can take the inline fast path
  // until something watched changes again.
  unchanged_at_ = rt::WatchedChanges();
  return Change::kNone;
}

void TableWatch::Seen(const rt::Value& rows) {
  // Marks the whole array so that a row replaced, removed or resized through any holder raises
  // this table's change count.
  rows.Watch(&counts_->changes, rt::kAllCells, /*rows=*/true);
  rows_ = rows;
  elements_ = rows.ElementsIfArray();
  // A value that is not an array counts as zero rows.
  length_ = elements_ != nullptr ? elements_->size() : 0;
  seen_counts_ = *counts_;
  seen_shared_changes_ = *shared_changes_;
  unchanged_at_ = rt::WatchedChanges();
}

void TableWatch::Watch(const rt::Value& row) const {
  row.Watch(&counts_->changes, cells_, /*rows=*/false);
}

}  // namespace kv
