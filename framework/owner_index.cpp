/*
 * Finds the next or previous row of a framework table whose first cells after the row's cell 0
 * hold a given owner, without walking the table. Next and Previous first call CatchUp, which takes
 * in rows appended since the last look, or drops everything and starts over on any other change
 * the watch reports. Rows whose owner cells are all numbers are listed per key in ascending order.
 * Rows it cannot key are listed aside and offered to the caller as candidates, for RowOwnedBy to
 * test exactly.
 */
#include "framework/owner_index.h"

#include <algorithm>
#include <functional>

#include "runtime/compare.h"

namespace kv {
namespace {

// A cell the index can key: a number equal to itself, -0 taken as 0.
std::optional<double> KeyCell(const rt::Value& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.number();
  // NaN never equals itself, so a key holding it could never be found again in the map; -0 is
  // folded into 0 because the two compare equal and must be one key.
  if (number != number) return std::nullopt;
  return number == 0 ? 0.0 : number;
}

}  // namespace

bool RowOwnedBy(const rt::Value& row, std::span<const rt::Value* const> owner) {
  for (size_t cell = 0; cell < owner.size(); ++cell) {
    if (!rt::ValuesEqual(row.At(cell + 1), *owner[cell], rt::Equality::kExact)) return false;
  }
  return true;
}

std::optional<OwnerKey> KeyOf(std::span<const rt::Value* const> owner) {
  OwnerKey key;
  for (size_t cell = 0; cell < owner.size() && cell < kMaxOwnerCells; ++cell) {
    const std::optional<double> number = KeyCell(*owner[cell]);
    if (!number) return std::nullopt;
    key.cells[cell] = *number;
  }
  return key;
}

size_t OwnerIndex::KeyHash::operator()(const OwnerKey& key) const {
  size_t hash = 0;
  for (double cell : key.cells) hash = hash * 1000003 ^ std::hash<double>()(cell);
  return hash;
}

// The cell count is clamped into 1..kMaxOwnerCells, so 0 becomes 1.
OwnerIndex::OwnerIndex(const char* table, int owner_cells)
    : owner_cells_(std::clamp(owner_cells, 1, kMaxOwnerCells)), watch_(table) {}

size_t OwnerIndex::Next(const rt::Value& rows, std::span<const rt::Value* const> owner,
                        size_t from) {
  const std::optional<OwnerKey> key = KeyOf(owner);
  if (!key) return from;
  CatchUp(rows);
  // One past the last row seen is the answer when no candidate lies at or after `from`.
  size_t next = rows_seen_ + 1;
  if (const Rows* keyed = RowsOf(*key)) {
    const auto at = std::lower_bound(keyed->begin(), keyed->end(), from);
    if (at != keyed->end()) next = *at;
  }
  const auto aside = std::lower_bound(unkeyed_.begin(), unkeyed_.end(), from);
  // With keyed rows {2, 5, 9}, rows aside {7} and from 6, the keyed search gives 9, the aside
  // search gives 7, and 7 is returned.
  if (aside != unkeyed_.end()) next = std::min(next, *aside);
  return std::max(next, from);
}

size_t OwnerIndex::Previous(const rt::Value& rows, std::span<const rt::Value* const> owner,
                            size_t from) {
  const std::optional<OwnerKey> key = KeyOf(owner);
  if (!key) return from;
  CatchUp(rows);
  // 0 means no row at or before `from`; with the rows above and from 6, the keyed search gives 5,
  // nothing aside is at or below 6, and 5 is returned.
  size_t previous = 0;
  if (const Rows* keyed = RowsOf(*key)) {
    const auto past = std::upper_bound(keyed->begin(), keyed->end(), from);
    if (past != keyed->begin()) previous = *(past - 1);
  }
  const auto aside = std::upper_bound(unkeyed_.begin(), unkeyed_.end(), from);
  if (aside != unkeyed_.begin()) previous = std::max(previous, *(aside - 1));
  return previous;
}

void OwnerIndex::CatchUp(const rt::Value& rows) {
  switch (watch_.Check(rows)) {
    case TableWatch::Change::kNone: return;
    case TableWatch::Change::kAppended: break;
    case TableWatch::Change::kOther:
      rows_seen_ = 0;
      by_owner_.clear();
      unkeyed_.clear();
      break;
  }
  // Appended rows can bring a key that RowsOf cached as absent, and clearing the map frees a
  // cached list, so the cache is dropped on every change.
  last_valid_ = false;
  const size_t length = rows.is_array() ? rows.Len() : 0;
  // Rows are numbered from 1 and taken in order, which keeps every list ascending for the binary
  // searches in Next and Previous.
  for (; rows_seen_ < length; ++rows_seen_) Take(rows.At(rows_seen_ + 1), rows_seen_ + 1);
  watch_.Seen(rows);
}

void OwnerIndex::Take(const rt::Value& row, size_t number) {
  OwnerKey key;
  bool keyed = row.is_array() && row.Len() >= static_cast<size_t>(owner_cells_);
  for (int cell = 0; keyed && cell < owner_cells_; ++cell) {
    const std::optional<double> value = KeyCell(row.At(cell + 1));
    keyed = value.has_value();
    if (keyed) key.cells[cell] = *value;
  }
  if (keyed) {
    by_owner_[key].push_back(number);
  } else {
    unkeyed_.push_back(number);
  }
}

const OwnerIndex::Rows* OwnerIndex::RowsOf(const OwnerKey& key) {
  if (!last_valid_ || !(last_key_ == key)) {
    const auto found = by_owner_.find(key);
    last_rows_ = found == by_owner_.end() ? nullptr : &found->second;
    last_key_ = key;
    last_valid_ = true;
  }
  return last_rows_;
}

}  // namespace kv
