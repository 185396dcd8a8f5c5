// An index beside a framework table that finds the rows of one owner (a
// server, a circuit of it, a branch of that circuit) without walking the
// table, for the run loop's walks over KV_BRANCHES and KV_RES.
//
// A row's owner is its first cells: the server (cell 1) and the ids that
// follow it (circuit id; circuit id and branch id). A row belongs to an
// owner when each of those cells equals the owner's value by the run time's
// equality (RowOwnedBy). The index answers which rows, from a given row on,
// may belong: every row it passes over surely does not, so a walk that
// tests only the rows the index gives sees the same rows belong as a walk
// that tests every row. A walk still tests each row it is given.
//
// The index watches its table and the owner cells of every row it took in
// (framework/core/table_watch.h): it takes in rows appended since it last
// looked, and starts again when the table is another array, has fewer rows
// than it knew, or a row or an owner cell changed in place, whether through
// a framework operation or any other holder of the arrays. Rows whose owner cells are not all
// numbers (or not there) are kept aside and given to every walk, so that the plain test raises on
// them the errors it raises in a walk of the whole table.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_OWNER_INDEX_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_OWNER_INDEX_H_

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/core/text_map.h"
#include "runtime/value.h"

namespace kv {

// At most this many owner cells: server, circuit id, branch id.
inline constexpr int kMaxOwnerCells = 3;

// The plain test: cells 1 to owner.size() of `row` equal the owner's values
// in order, by the run time's equality (numbers as numbers; values of other
// types raise what the comparison raises). Stops at the first that differs.
bool RowOwnedBy(const rt::Value& row, std::span<const rt::Value* const> owner);

// An owner's values as the index keys them: numbers, -0 as 0.
struct OwnerKey {
  double cells[kMaxOwnerCells] = {};
  bool operator==(const OwnerKey&) const = default;
};

// The key of `owner`, or nullopt when a value is not a number or is not a
// number equal to itself (NaN): then no row can be passed over untested.
std::optional<OwnerKey> KeyOf(std::span<const rt::Value* const> owner);

// `key` with `server` as its first cell: the key of an owner whose ids stay
// while its server is read anew at every row. Nullopt when either is none.
std::optional<OwnerKey> WithServer(const std::optional<OwnerKey>& key, const rt::Value& server);

class OwnerIndex {
 public:
  // An index of the framework table `table` by its cells 1 to `owner_cells`
  // (1 to kMaxOwnerCells).
  OwnerIndex(const VarName& table, int owner_cells);

  // A row that may belong to an owner. `owned`: its owner cells are numbers
  // equal to the owner's, so it belongs without a test; else it is to be
  // tested (RowOwnedBy), which may raise on it what a walk would.
  struct Candidate {
    size_t row;
    bool owned;
  };

  // The first row number n >= `from` that may belong to `owner` in `rows`,
  // the array the table holds now; rows.Len() + 1 when no row from `from`
  // on may. Rows from `from` up to n - 1 do not belong. Without a key (the
  // owner's KeyOf), `from` itself, to be tested. REQUIRES: the key was made
  // from as many values as the index has owner cells.
  Candidate Next(const rt::Value& rows, const std::optional<OwnerKey>& key, size_t from);

  // The last row number n <= `from` that may belong to `owner`; 0 when none
  // does. Rows from n + 1 up to `from` do not belong. Without a key, `from`
  // itself, to be tested. REQUIRES: as Next, and `from` is at most
  // rows.Len().
  Candidate Previous(const rt::Value& rows, const std::optional<OwnerKey>& key, size_t from);

 private:
  using Rows = std::vector<size_t>;  // row numbers, ascending

  void CatchUp(const rt::Value& rows);
  void Take(const rt::Value& row, size_t number);
  // The rows keyed under `key`, or nullptr.
  const Rows* RowsOf(const OwnerKey& key);
  // The place in `rows` of the first number >= `from` (rows.size() when
  // none), and of the last number <= `from` plus one (0 when none): as
  // std::lower_bound and std::upper_bound, trying first the place next to
  // the last answer, as a walk asks for one row after another.
  size_t FirstAtOrAfter(const Rows& rows, size_t from);
  size_t PastLastAtOrBefore(const Rows& rows, size_t from);

  int owner_cells_;
  TableWatch watch_;
  // Keyed by the key's bytes: KeyOf and Take leave no -0 or NaN in a key,
  // so equal keys have equal bytes.
  TextMap<Rows> by_owner_;
  Rows unkeyed_;
  // The owner looked up last and its rows: a walk asks for one owner again
  // and again. Forgotten whenever rows come in.
  bool last_valid_ = false;
  OwnerKey last_key_;
  const Rows* last_rows_ = nullptr;
  size_t next_hint_ = 0;
  size_t previous_hint_ = 0;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_OWNER_INDEX_H_
