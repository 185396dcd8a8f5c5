#include "framework/virtual_files/record_positions.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// How the walk's test (InSubshell) would take one row.
enum class Fit { kRecord, kOther, kRaises };

// Equal ids compared as InSubshell does, without raising: values of two
// types, neither of them empty, are what would raise.
Fit IdFit(const rt::Value& stored, const rt::Value& wanted) {
  if (stored.type() != wanted.type() && !stored.is_empty() && !wanted.is_empty()) {
    return Fit::kRaises;
  }
  return rt::ValuesEqual(stored, wanted, rt::Equality::kExact) ? Fit::kRecord : Fit::kOther;
}

Fit RowFit(const rt::Value& row, const SubshellIds& ids) {
  if (!row.is_array() || row.Len() < electron_row::kSubshellId) return Fit::kRaises;
  for (const auto& [cell, id] :
       {std::pair{electron_row::kAtomId, &ids.atom}, std::pair{electron_row::kShellId, &ids.shell},
        std::pair{electron_row::kSubshellId, &ids.subshell}}) {
    const Fit fit = IdFit(row.At(cell), *id);
    if (fit != Fit::kRecord) return fit;
  }
  return Fit::kRecord;
}

// The same id: InSubshell takes every row alike for both.
bool SameId(const rt::Value& kept, const rt::Value& now) {
  if (kept.is_number() && now.is_number()) return kept.number() == now.number();
  return kept.type() == now.type() && rt::ValuesEqual(kept, now, rt::Equality::kExact);
}

bool SameIds(const SubshellIds& kept, const IdCells& now) {
  return SameId(kept.atom, now.atom) && SameId(kept.shell, now.shell) &&
         SameId(kept.subshell, now.subshell);
}

// The walk over copies of the table and the ids: an error it raises may
// run code that replaces them.
size_t Walk(const rt::Value& rows, const IdCells& ids, size_t number) {
  const rt::Value held = rows;
  const SubshellIds held_ids{ids.atom, ids.shell, ids.subshell};
  return number == 0 ? WalkCount(held, held_ids) : WalkToRecord(held, held_ids, number);
}

}  // namespace

size_t WalkToRecord(const rt::Value& rows, const SubshellIds& ids, size_t number) {
  size_t records = 0;
  for (size_t row = 1; row <= rows.Len(); ++row) {
    if (InSubshell(rows.At(row), ids) && ++records == number) return row;
  }
  return 0;
}

size_t WalkCount(const rt::Value& rows, const SubshellIds& ids) {
  size_t records = 0;
  for (size_t row = 1; row <= rows.Len(); ++row) {
    if (InSubshell(rows.At(row), ids)) ++records;
  }
  return records;
}

RecordPositions::RecordPositions()
    : watch_(var::kVars, rt::CellBit(electron_row::kAtomId) | rt::CellBit(electron_row::kShellId) |
                             rt::CellBit(electron_row::kSubshellId)) {}

size_t RecordPositions::Row(const rt::Value& rows, const IdCells& ids, size_t number) {
  if (number == 0) return 0;
  if (!CatchUp(rows, ids)) return Walk(rows, ids, number);
  if (number > rows_.size()) return 0;
  FetchAhead(rows, number);
  return rows_[number - 1];
}

size_t RecordPositions::Count(const rt::Value& rows, const IdCells& ids) {
  if (!CatchUp(rows, ids)) return Walk(rows, ids, 0);
  return rows_.size();
}

size_t RecordPositions::RemoveRecord(const rt::Value& rows, const IdCells& ids, size_t number) {
  if (number == 0) return 0;
  const bool kept = CatchUp(rows, ids);
  const size_t row =
      kept ? (number <= rows_.size() ? rows_[number - 1] : 0) : Walk(rows, ids, number);
  if (row == 0) return 0;
  EditRows(var::kVars, [&rows, row] { rows.Delete(row); });
  if (!kept) return row;
  // Nothing ran between the catch-up and the removal: the rows behind it
  // moved up one, and that is all.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(number - 1));
  for (size_t k = number - 1; k < rows_.size(); ++k) --rows_[k];
  watch_.Seen(rows);
  return row;
}

void RecordPositions::NoteValueChange(const rt::Value& rows) {
  const bool current = built_ && !walk_ && watch_.Check(rows) == TableWatch::Change::kNone;
  NoteChanged(var::kVars);
  if (current) watch_.Seen(rows);
}

const std::vector<size_t>* RecordPositions::CurrentRows(const rt::Value& rows, const IdCells& ids) {
  return CatchUp(rows, ids) ? &rows_ : nullptr;
}

bool RecordPositions::CatchUp(const rt::Value& rows, const IdCells& ids) {
  if (!rows.is_array()) {
    built_ = false;
    return false;
  }
  if (!built_ || !SameIds(ids_, ids)) {
    Rebuild(rows, ids);
  } else {
    switch (watch_.Check(rows)) {
      case TableWatch::Change::kNone:
        break;
      case TableWatch::Change::kAppended:
        Scan(rows, watch_.rows_seen() + 1);
        break;
      case TableWatch::Change::kOther:
        Rebuild(rows, ids);
        break;
    }
  }
  return !walk_;
}

void RecordPositions::Rebuild(const rt::Value& rows, const IdCells& ids) {
  ids_ = {ids.atom, ids.shell, ids.subshell};
  built_ = true;
  walk_ = false;
  rows_.clear();
  Scan(rows, 1);
}

// Once a row would raise, positions are of no use until the next rebuild.
void RecordPositions::Scan(const rt::Value& rows, size_t first) {
  const rt::Value::ArrayData& elements = rows.Elements();
  for (size_t row = first; row <= elements.size() && !walk_; ++row) {
    watch_.Watch(elements[row - 1]);
    switch (RowFit(elements[row - 1], ids_)) {
      case Fit::kRecord:
        rows_.push_back(row);
        break;
      case Fit::kOther:
        break;
      case Fit::kRaises:
        walk_ = true;
        break;
    }
  }
  watch_.Seen(rows);
}

// A record is four dependent reads away from its number: its row's place in
// KV_VARS, the row's cells, the value list in cell 8, and the list's
// elements. Each
// stage reads only what an earlier stage, a few records before, asked the
// cache for, so that the reads of a search that moves on from record to
// record find their data in the cache. Called while the positions are
// current, so every row named is alive; fetching changes nothing.
void RecordPositions::FetchAhead(const rt::Value& rows, size_t number) const {
  constexpr size_t kStage = 4;
  const rt::Value::ArrayData& table = rows.Elements();
  auto row_ahead = [&](size_t stages) -> const rt::Value* {
    const size_t ahead = number + stages * kStage;
    if (ahead > rows_.size()) return nullptr;
    const rt::Value& row = table[rows_[ahead - 1] - 1];
    return row.is_array() ? &row : nullptr;
  };
  auto value_cell = [](const rt::Value& row) -> const rt::Value* {
    const rt::Value::ArrayData& cells = row.Elements();
    return cells.size() >= electron_row::kValue ? &cells[electron_row::kValue - 1] : nullptr;
  };
  // A value may straddle two cache lines: both ends are asked for.
  auto fetch = [](const void* first, size_t bytes) {
    __builtin_prefetch(first);
    __builtin_prefetch(static_cast<const char*>(first) + bytes - 1);
  };
  if (number + 5 * kStage <= rows_.size())
    fetch(&table[rows_[number + 5 * kStage - 1] - 1], sizeof(rt::Value));
  if (const rt::Value* row = row_ahead(4)) fetch(&row->Elements(), sizeof(rt::Value::ArrayData));
  if (const rt::Value* row = row_ahead(3)) {
    if (const rt::Value* value = value_cell(*row)) fetch(value, sizeof(rt::Value));
  }
  if (const rt::Value* row = row_ahead(2)) {
    const rt::Value* value = value_cell(*row);
    if (value != nullptr && value->is_array()) {
      fetch(&value->Elements(), sizeof(rt::Value::ArrayData));
    }
  }
  if (const rt::Value* row = row_ahead(1)) {
    const rt::Value* value = value_cell(*row);
    if (value != nullptr && value->is_array() && !value->Elements().empty()) {
      const rt::Value::ArrayData& values = value->Elements();
      fetch(values.data(), std::min<size_t>(values.size(), 4) * sizeof(rt::Value));
    }
  }
}

}  // namespace kv
