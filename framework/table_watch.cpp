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

void NoteAppended(const char* table) { ++MutableCountsOf(table).appends; }

void NoteChanged(const char* table) { ++MutableCountsOf(table).changes; }

TableWatch::Change TableWatch::Check(const rt::Value& rows) const {
  if (!seen_ || !rows.is_array() || !rows.SameReference(rows_)) return Change::kOther;
  const size_t length = rows.Len();
  if (counts_->changes != seen_counts_.changes || length < length_) return Change::kOther;
  if (length > length_) return Change::kAppended;
  // Appends with no row to show for them were undone by something that did
  // not say so: trust nothing.
  return counts_->appends == seen_counts_.appends ? Change::kNone : Change::kOther;
}

void TableWatch::Seen(const rt::Value& rows) {
  rows_ = rows;
  length_ = rows.is_array() ? rows.Len() : 0;
  seen_counts_ = *counts_;
  seen_ = true;
}

}  // namespace kv
