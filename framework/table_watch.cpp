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

void TableWatch::Seen(const rt::Value& rows) {
  rows_ = rows;
  elements_ = rows.ElementsIfArray();
  length_ = elements_ != nullptr ? elements_->size() : 0;
  seen_counts_ = *counts_;
}

}  // namespace kv
