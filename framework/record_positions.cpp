/*
 * Answers which KV_VARS row holds the n-th record of a subshell, and how many records there are,
 * from rows_, a cached list of matching row numbers that CatchUp brings up to date before each
 * answer. When the table is not a list, or some row would make the walk's test raise, CatchUp
 * returns false and the caller walks with InSubshell so that its errors surface. watch_ tells
 * whether rows were only appended, so Scan extends rows_, or changed in another way, so Rebuild
 * starts over.
 */
#include "framework/record_positions.h"

#include <cstddef>
#include <utility>

#include "framework/layout.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// How the walk's test (InSubshell) would take one row.
enum class Fit { kRecord, kOther, kRaises };

// Equal ids compared as InSubshell does, without raising: values of two
// types, neither of them empty, are what would raise.
Fit IdFit(const rt::Value &stored, const rt::Value &wanted) {
  // Mixed types raise only when both cells hold something; an empty cell against any id is
  // compared, not refused.
  if (stored.type() != wanted.type() && !stored.is_empty() &&
      !wanted.is_empty()) {
    return Fit::kRaises;
  }
  return rt::ValuesEqual(stored, wanted, rt::Equality::kExact) ? Fit::kRecord
                                                               : Fit::kOther;
}

Fit RowFit(const rt::Value &row, const SubshellIds &ids) {
  // A row too short to reach the subshell id cell, or not a list at all, is one the walk would
  // fail on.
  if (!row.is_array() || row.Len() < electron_row::kSubshellId)
    return Fit::kRaises;
  for (const auto &[cell, id] :
       {std::pair{electron_row::kAtomId, &ids.atom},
        std::pair{electron_row::kShellId, &ids.shell},
        std::pair{electron_row::kSubshellId, &ids.subshell}}) {
    const Fit fit = IdFit(row.At(cell), *id);
    // The first id that differs or would raise decides; the later cells are not compared.
    if (fit != Fit::kRecord)
      return fit;
  }
  return Fit::kRecord;
}

// The same ids: InSubshell takes every row alike for both.
bool SameIds(const SubshellIds &a, const SubshellIds &b) {
  auto same = [](const rt::Value &x, const rt::Value &y) {
    return x.type() == y.type() && rt::ValuesEqual(x, y, rt::Equality::kExact);
  };
  return same(a.atom, b.atom) && same(a.shell, b.shell) &&
         same(a.subshell, b.subshell);
}

} // namespace

size_t WalkToRecord(const rt::Value &rows, const SubshellIds &ids,
                    size_t number) {
  size_t records = 0;
  for (size_t row = 1; row <= rows.Len(); ++row) {
    // The count rises only on matching rows, so number 0 never matches and gives 0, and number 2
    // gives the row of the second matching row.
    if (InSubshell(rows.At(row), ids) && ++records == number)
      return row;
  }
  return 0;
}

size_t WalkCount(const rt::Value &rows, const SubshellIds &ids) {
  size_t records = 0;
  for (size_t row = 1; row <= rows.Len(); ++row) {
    if (InSubshell(rows.At(row), ids))
      ++records;
  }
  return records;
}

RecordPositions::RecordPositions() : watch_(var::kVars) {}

size_t RecordPositions::Row(const rt::Value &rows, const SubshellIds &ids,
                            size_t number) {
  if (!CatchUp(rows, ids))
    return WalkToRecord(rows, ids, number);
  // Numbers outside 1 to the count give 0, as the walk does when it runs out of rows.
  return number >= 1 && number <= rows_.size() ? rows_[number - 1] : 0;
}

size_t RecordPositions::Count(const rt::Value &rows, const SubshellIds &ids) {
  if (!CatchUp(rows, ids))
    return WalkCount(rows, ids);
  return rows_.size();
}

size_t RecordPositions::RemoveRecord(const rt::Value &rows,
                                     const SubshellIds &ids, size_t number) {
  const bool kept = CatchUp(rows, ids);
  const size_t row =
      kept ? (number >= 1 && number <= rows_.size() ? rows_[number - 1] : 0)
           : WalkToRecord(rows, ids, number);
  if (row == 0)
    return 0;
  rows.Delete(row);
  NoteChanged(var::kVars);
  if (!kept)
    return row;
  // Nothing ran between the catch-up and the removal: the rows behind it
  // moved up one, and that is all.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(number - 1));
  // Example: with rows_ {2,5,9}, removing number 2 deletes row 5 and leaves {2,8}.
  for (size_t k = number - 1; k < rows_.size(); ++k)
    --rows_[k];
  // Marks the deletion as seen, so the next CatchUp does not rebuild positions that were just
  // adjusted.
  watch_.Seen(rows);
  return row;
}

void RecordPositions::NoteValueChange(const rt::Value &rows) {
  // Worked out before NoteChanged: only positions that are already current may skip the rebuild
  // the change would otherwise cause.
  const bool current =
      built_ && !walk_ && watch_.Check(rows) == TableWatch::Change::kNone;
  NoteChanged(var::kVars);
  if (current)
    watch_.Seen(rows);
}

bool RecordPositions::CatchUp(const rt::Value &rows, const SubshellIds &ids) {
  if (!rows.is_array()) {
    built_ = false;
    return false;
  }
  // A first call, or ids unlike those rows_ was built for, builds from row 1.
  if (!built_ || !SameIds(ids, ids_)) {
    Rebuild(rows, ids);
  } else {
    switch (watch_.Check(rows)) {
    case TableWatch::Change::kNone:
      break;
    case TableWatch::Change::kAppended:
      // Only rows past those already seen are scanned, so rows_ stays in row order.
      Scan(rows, watch_.rows_seen() + 1);
      break;
    case TableWatch::Change::kOther:
      Rebuild(rows, ids);
      break;
    }
  }
  return !walk_;
}

void RecordPositions::Rebuild(const rt::Value &rows, const SubshellIds &ids) {
  ids_ = ids;
  built_ = true;
  walk_ = false;
  rows_.clear();
  Scan(rows, 1);
}

// Once a row would raise, positions are of no use until the next rebuild.
void RecordPositions::Scan(const rt::Value &rows, size_t first) {
  const rt::Value::ArrayData &elements = rows.Elements();
  for (size_t row = first; row <= elements.size() && !walk_; ++row) {
    switch (RowFit(elements[row - 1], ids_)) {
    case Fit::kRecord:
      rows_.push_back(row);
      break;
    case Fit::kOther:
      break;
    case Fit::kRaises:
      // Ends the scan; CatchUp then returns false until a rebuild clears walk_.
      walk_ = true;
      break;
    }
  }
  watch_.Seen(rows);
}

} // namespace kv
