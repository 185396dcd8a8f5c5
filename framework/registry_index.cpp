/*
 * Finds the first row of the registry table whose server cell equals a server and whose address,
 * normalised by the index's AddressForm, equals an address, giving the same row as a front-to-back
 * walk. RegistryIndex maps each numeric server to the first row of each normalised address, and
 * adds only the rows appended since its last lookup. Rows it cannot key go to unkeyed_rows_ and
 * are tested one by one. A server that is not a number skips the index and walks.
 */
#include "framework/registry_index.h"

#include "framework/layout.h"
#include "runtime/compare.h"

namespace kv {
namespace {

void Normalise(std::string_view address, AddressForm form, std::string* out) {
  *out = form == AddressForm::kUpper ? rt::UpperCased(address) : rt::TrimmedUpper(address);
}

// The walk's test of one row, with the walk's errors: a row that is not an
// array, a server cell of another type than the server, an address that is
// not a text.
bool RowMatches(const rt::Value& row, const rt::Value& server, std::string_view key,
                AddressForm form) {
  if (!rt::ValuesEqual(row.At(code_row::kServer), server, rt::Equality::kExact)) return false;
  std::string row_key;
  Normalise(row.At(code_row::kAddress).text(), form, &row_key);
  return row_key == key;
}

// -0 and 0 are one server.
double ServerKey(double server) { return server == 0 ? 0.0 : server; }

}  // namespace

size_t WalkFind(const rt::Value& table, const rt::Value& server, std::string_view address,
                AddressForm form, size_t first) {
  std::string key;
  Normalise(address, form, &key);
  for (size_t number = first; number <= table.Len(); ++number) {
    if (RowMatches(table.At(number), server, key, form)) return number;
  }
  return 0;
}

size_t RegistryIndex::Find(const rt::Value& table, const rt::Value& server,
                           std::string_view address) {
  if (!server.is_number()) return WalkFind(table, server, address, form_);
  CatchUp(table);
  Normalise(address, form_, &key_);
  size_t found = 0;
  if (const auto by_server = first_row_.find(ServerKey(server.number()));
      by_server != first_row_.end()) {
    if (const auto row = by_server->second.find(std::string_view(key_));
        row != by_server->second.end()) {
      found = row->second;
    }
  }
  // An unkeyed row ahead of the indexed hit may still match, and the walk would meet it first:
  // with found 7 and unkeyed rows 3 and 9, only row 3 is tested.
  for (size_t number : unkeyed_rows_) {
    if (found != 0 && number > found) break;
    if (RowMatches(table.At(number), server, key_, form_)) return number;
  }
  return found;
}

void RegistryIndex::CatchUp(const rt::Value& table) {
  const size_t rows = table.Len();
  // A different table, or one with fewer rows than were seen, is indexed again from row 1.
  if (!table.SameReference(table_) || rows < rows_seen_) {
    table_ = table;
    rows_seen_ = 0;
    first_row_.clear();
    unkeyed_rows_.clear();
  }
  for (; rows_seen_ < rows; ++rows_seen_) Take(table.At(rows_seen_ + 1), rows_seen_ + 1);
}

void RegistryIndex::Take(const rt::Value& row, size_t number) {
  if (!row.is_array() || row.Len() < code_row::kCellCount || !row.At(code_row::kServer).is_number() ||
      !row.At(code_row::kAddress).is_text()) {
    unkeyed_rows_.push_back(number);
    return;
  }
  std::string key;
  Normalise(row.At(code_row::kAddress).text(), form_, &key);
  // try_emplace keeps the earliest row when an address repeats.
  first_row_[ServerKey(row.At(code_row::kServer).number())].try_emplace(std::move(key), number);
}

}  // namespace kv
