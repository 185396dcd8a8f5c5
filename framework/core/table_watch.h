// Change detection for indexes and caches over the framework's tables.
//
// The framework's tables are public arrays (framework/core/layout.h names them).
// Rows are mostly appended; a few operations remove rows, move them between
// subshells or change their cells in place. Every framework operation that
// changes a table tells it here: NoteAppended for rows added at the end,
// NoteChanged for anything else. An index or cache keeps a TableWatch and
// trusts itself only while the watch says the table is as it was: the same
// array, the same length and the same counts of changes.
//
// Generated code and call texts may change a table's array or rows without
// a framework operation, through any variable that holds them. Those
// changes are counted too: Seen marks the table array and Watch each row the
// index reads (rt::Value::Watch), so that replacing, removing or resizing a
// row, and setting a cell of a watched row that the watch names, count as
// a change of the table. Appending rows straight onto the table shows as a
// longer array and counts as an append. Cells the watch does not name (the
// values of KV_VARS, the switches) may change freely.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_TABLE_WATCH_H_
#define ORBENTA_FRAMEWORK_CORE_TABLE_WATCH_H_

#include <cstddef>
#include <cstdint>

#include "framework/core/layout.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace kv {

// How often a table was told to have changed, each way.
struct TableCounts {
  uint64_t appends = 0;
  uint64_t changes = 0;
};

// The counts of the framework table `table`, for as long as the process runs.
const TableCounts& CountsOf(const VarName& table);

// Record that rows were appended to the framework table `table`.
void NoteAppended(const VarName& table);

// Record that rows of `table` were removed, moved or changed in place.
void NoteChanged(const VarName& table);

// When a cache found what it keeps by its place in the arrays it marked
// (rt::Value::Watch): the place stays good while nothing watched has changed
// anywhere and the variables are the same.
class FoundUnchanged {
 public:
  [[gnu::always_inline]] bool StillSo() const {
    return rt::WatchedChanges() == changes_ && rt::VariablesVersion() == variables_;
  }
  void Mark() {
    changes_ = rt::WatchedChanges();
    variables_ = rt::VariablesVersion();
  }
  void Forget() { changes_ = UINT64_MAX; }

 private:
  uint64_t changes_ = UINT64_MAX;  // nothing found yet
  uint64_t variables_ = UINT64_MAX;
};

// What one index or cache knows of one framework table.
class TableWatch {
 public:
  enum class Change {
    kNone,      // nothing since Seen
    kAppended,  // only rows added at the end; the rows seen are unchanged
    kOther,     // anything else: another array, fewer rows, rows changed
  };

  // An index of the table `table` whose answers depend on the cells
  // `cells` of its rows.
  explicit TableWatch(const VarName& table, rt::CellMask cells = rt::kAllCells);

  // How `rows`, the array that the table now holds, differs from the one
  // given to the last Seen. Before any Seen: kOther.
  [[gnu::always_inline]] Change Check(const rt::Value& rows) const {
    // Nothing watched anywhere has changed since the table was last found
    // as it was seen: the common case, inline.
    if (Holds(rows) && rt::WatchedChanges() == unchanged_at_) return Change::kNone;
    return CheckCounts(rows);
  }

  // True when `rows` is the array given to the last Seen.
  bool Holds(const rt::Value& rows) const {
    // The array seen is kept alive, so no other array can be at its place.
    return elements_ != nullptr && rows.ElementsIfArray() == elements_;
  }

  // Remember `rows` as it is now; keeps the array alive, so that another
  // array can never be taken for it. Marks it, so that from now on a row
  // replaced, removed or resized through any holder counts as a change.
  void Seen(const rt::Value& rows);

  // Marks `row`, a row the index has read (nothing for a value that is not
  // an array): from now on a change of one of the watch's cells, and any
  // removal or resizing of cells, through any holder counts as a change of
  // the table. A mark lasts as long as the row.
  void Watch(const rt::Value& row) const;

  // The number of rows at the last Seen.
  size_t rows_seen() const { return length_; }

  // Brings an index beside the table up to date with `rows` (a value that
  // is not an array holds no rows): after an append, take(row, number) for
  // each row appended; after any other change, forget() and then take for
  // every row; then Seen. Answers whether anything changed.
  template <typename Forget, typename Take>
  bool CatchUp(const rt::Value& rows, Forget forget, Take take) {
    size_t taken = length_;
    switch (Check(rows)) {
      case Change::kNone:
        return false;
      case Change::kAppended:
        break;
      case Change::kOther:
        taken = 0;
        forget();
        break;
    }
    const size_t length = rows.is_array() ? rows.Len() : 0;
    for (; taken < length; ++taken) take(rows.At(taken + 1), taken + 1);
    Seen(rows);
    return true;
  }

 private:
  // Check, once something watched has changed somewhere.
  Change CheckCounts(const rt::Value& rows) const;

  TableCounts* counts_;
  rt::CellMask cells_;
  const uint64_t* shared_changes_;                  // rt::SharedWatchChanges()
  rt::Value rows_;                                  // keeps the array seen alive
  const rt::Value::ArrayData* elements_ = nullptr;  // its elements; null before Seen
  size_t length_ = 0;
  TableCounts seen_counts_;
  uint64_t seen_shared_changes_ = 0;
  // rt::WatchedChanges() when the table was last found unchanged.
  mutable uint64_t unchanged_at_ = 0;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_TABLE_WATCH_H_
