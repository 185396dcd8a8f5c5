/*
 * Indexes a table's rows by their first owner cells, so that a walk can jump to the next or
 * previous row of one owner. A row whose owner cells are all numbers is filed under the raw bytes
 * of those numbers, in an ascending list of row numbers. Any other row goes to unkeyed_, which
 * every lookup also offers. Next and Previous first catch up with the table through the watch.
 * They then return the nearest candidate row, flagged true only when it was found in the owner's
 * own list. Cached lookups and position hints make step-by-step walks cheap.
 */
#include "framework/circuits/owner_index.h"

#include <algorithm>
#include <string_view>

#include "runtime/compare.h"

namespace kv {
namespace {

// A cell the index can key: a number equal to itself, -0 taken as 0.
std::optional<double> KeyCell(const rt::Value& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.number();
  // NaN is the only number unequal to itself, and it cannot serve as a key.
  if (number != number) return std::nullopt;
  // The value -0 becomes 0, so both give the same bytes and so the same key.
  return number == 0 ? 0.0 : number;
}

}  // namespace

bool RowOwnedBy(const rt::Value& row, std::span<const rt::Value* const> owner) {
  for (size_t cell = 0; cell < owner.size(); ++cell) {
    // Cells are compared exactly with the owner values, one by one. Cells past the owner count are
    // not looked at.
    if (!rt::ValuesEqual(row.At(cell + 1), *owner[cell], rt::Equality::kExact)) return false;
  }
  return true;
}

std::optional<OwnerKey> KeyOf(std::span<const rt::Value* const> owner) {
  OwnerKey key;
  for (size_t cell = 0; cell < owner.size() && cell < kMaxOwnerCells; ++cell) {
    const std::optional<double> number = KeyCell(*owner[cell]);
    // A single owner value that is not a keyable number means no key at all. Next and Previous
    // then return `from` unflagged.
    if (!number) return std::nullopt;
    key.cells[cell] = *number;
  }
  return key;
}

std::optional<OwnerKey> WithServer(const std::optional<OwnerKey>& key, const rt::Value& server) {
  const std::optional<double> number = key ? KeyCell(server) : std::nullopt;
  if (!number) return std::nullopt;
  OwnerKey with = *key;
  // The server replaces owner cell 1. For example, key {3, 8} with server 5 becomes {5, 8}.
  with.cells[0] = *number;
  return with;
}

namespace {

// The bytes of `key`, as the index keys it: a walk looks an owner up at
// every branch it visits.
std::string_view BytesOf(const OwnerKey& key) {
  // Keys are compared byte for byte over the whole cells array, which is why KeyCell turns -0 into
  // 0.
  return {reinterpret_cast<const char*>(key.cells), sizeof key.cells};
}

// Cells 1 to `count`.
rt::CellMask FirstCells(int count) {
  rt::CellMask cells = 0;
  // For example, a count of 2 gives CellBit(1) | CellBit(2).
  for (int cell = 1; cell <= count; ++cell) cells |= rt::CellBit(cell);
  return cells;
}

}  // namespace

OwnerIndex::OwnerIndex(const VarName& table, int owner_cells)
    : owner_cells_(std::clamp(owner_cells, 1, kMaxOwnerCells)),
      watch_(table, FirstCells(owner_cells_)) {}

OwnerIndex::Candidate OwnerIndex::Next(const rt::Value& rows, const std::optional<OwnerKey>& key,
                                       size_t from) {
  if (!key) return {from, false};
  CatchUp(rows);
  // Rows beyond those the watch has seen are not indexed. The first of them, or `from` if that is
  // later, is the unflagged fallback.
  Candidate next{std::max(watch_.rows_seen() + 1, from), false};
  if (const Rows* keyed = RowsOf(*key)) {
    const size_t at = FirstAtOrAfter(*keyed, from);
    if (at != keyed->size()) next = {(*keyed)[at], true};
  }
  const auto aside = std::lower_bound(unkeyed_.begin(), unkeyed_.end(), from);
  // An unkeyed row earlier than the current candidate wins. A false flag means its owner cells
  // were never checked.
  if (aside != unkeyed_.end() && *aside < next.row) next = {*aside, false};
  return next;
}

OwnerIndex::Candidate OwnerIndex::Previous(const rt::Value& rows,
                                           const std::optional<OwnerKey>& key, size_t from) {
  if (!key) return {from, false};
  CatchUp(rows);
  Candidate previous{0, false};
  if (const Rows* keyed = RowsOf(*key)) {
    const size_t past = PastLastAtOrBefore(*keyed, from);
    if (past != 0) previous = {(*keyed)[past - 1], true};
  }
  const auto aside = std::upper_bound(unkeyed_.begin(), unkeyed_.end(), from);
  if (aside != unkeyed_.begin() && *(aside - 1) > previous.row) previous = {*(aside - 1), false};
  return previous;
}

size_t OwnerIndex::FirstAtOrAfter(const Rows& rows, size_t from) {
  size_t at = next_hint_;
  // The hint is reused when it already marks the first entry not below `from`. For example, with
  // rows {2, 5, 9}, hint 1 and from 3, the answer is row 5 with no search. Otherwise the list is
  // binary-searched.
  if (!(at <= rows.size() && (at == rows.size() || rows[at] >= from) &&
        (at == 0 || rows[at - 1] < from))) {
    at = static_cast<size_t>(std::lower_bound(rows.begin(), rows.end(), from) - rows.begin());
  }
  // The hint moves past the answer, because the next forward step starts after it.
  next_hint_ = at == rows.size() ? at : at + 1;
  return at;
}

size_t OwnerIndex::PastLastAtOrBefore(const Rows& rows, size_t from) {
  size_t past = previous_hint_;
  if (!(past >= 1 && past <= rows.size() && rows[past - 1] <= from &&
        (past == rows.size() || rows[past] > from))) {
    past = static_cast<size_t>(std::upper_bound(rows.begin(), rows.end(), from) - rows.begin());
  }
  previous_hint_ = past == 0 ? 0 : past - 1;
  return past;
}

void OwnerIndex::CatchUp(const rt::Value& rows) {
  const auto forget = [this] {
    by_owner_.Clear();
    unkeyed_.clear();
  };
  const auto take = [this](const rt::Value& row, size_t number) { Take(row, number); };
  // When the watch's CatchUp returns true, the cached RowsOf lookup is dropped, because the lists
  // it points into may have been cleared.
  if (watch_.CatchUp(rows, forget, take)) last_valid_ = false;
}

void OwnerIndex::Take(const rt::Value& row, size_t number) {
  watch_.Watch(row);
  OwnerKey key;
  // A row is keyed only if it is an array with at least owner_cells_ cells, all of them keyable
  // numbers.
  bool keyed = row.is_array() && row.Len() >= static_cast<size_t>(owner_cells_);
  for (int cell = 0; keyed && cell < owner_cells_; ++cell) {
    const std::optional<double> value = KeyCell(row.At(cell + 1));
    keyed = value.has_value();
    if (keyed) key.cells[cell] = *value;
  }
  if (keyed) {
    by_owner_.Insert(BytesOf(key)).value.push_back(number);
  } else {
    unkeyed_.push_back(number);
  }
}

const OwnerIndex::Rows* OwnerIndex::RowsOf(const OwnerKey& key) {
  // The same key again reuses the cached list and keeps the hints, which is what lets a walk's
  // hints carry over from one call to the next.
  if (!last_valid_ || !(last_key_ == key)) {
    const auto* found = by_owner_.Find(BytesOf(key));
    last_rows_ = found == nullptr ? nullptr : &found->value;
    last_key_ = key;
    last_valid_ = true;
    // A walk over a new owner begins at its first row or, backwards, its
    // last.
    next_hint_ = 0;
    previous_hint_ = last_rows_ == nullptr ? 0 : last_rows_->size();
  }
  return last_rows_;
}

}  // namespace kv
