// The user's table work area around the framework's message poll.
#ifndef ORBENTA_FRAMEWORK_CORE_WORK_AREA_H_
#define ORBENTA_FRAMEWORK_CORE_WORK_AREA_H_

#include <cstdint>
#include <string>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/core/table_watch.h"
#include "runtime/value.h"

namespace kv {

// While a message poll runs (KV_SYSMEM cell 42 true) and cell 38 holds an
// alias, selects that alias's work area and goes to the record saved in
// cell 39, so that code called from inside the poll finds the work area that
// was current before the poll opened the shared table. Does nothing outside
// the poll, and nothing when no open work area has that alias.
inline void RestoreUserWorkArea();

// A number from a framework cell as a record number for going to a record:
// a fraction is cut off; anything below 1, NaN too, gives 0, and anything
// from 2^32 on gives 2^32, past any table (record numbers are 32-bit):
// either way the empty record past the end. A value that is not a number
// raises the argument error.
int64_t RecordNumberOf(const rt::Value& number);

// Notes the selected work area for the time of one message poll, and at
// the end selects it again: the noted alias's work area at its noted
// record, or, when it held no table, the work area of that number.
class UserWorkAreaDuringPoll {
 public:
  UserWorkAreaDuringPoll();
  ~UserWorkAreaDuringPoll();
  UserWorkAreaDuringPoll(const UserWorkAreaDuringPoll&) = delete;
  UserWorkAreaDuringPoll& operator=(const UserWorkAreaDuringPoll&) = delete;

  // Before the poll runs code: unless the run loop has already done so
  // (cell 42 true), marks the poll as running until the end: cell 42 true,
  // cell 38 the noted alias ("" when the work area held no table), cell 39
  // its record number. At the end the three cells get back what they held.
  void MarkRunning();

 private:
  int area_;
  std::string alias_;
  uint32_t record_;
  bool marked_here_ = false;
  rt::Value saved_alias_;
  rt::Value saved_record_;
  rt::Value saved_inside_;
};

namespace internal {

// RestoreUserWorkArea when cell 42 is not the logical false.
void RestoreUserWorkAreaInPoll();

// KV_SYSMEM's cell 42, which every call by address tests, found again only
// when something watched has changed anywhere or the variables have: the
// array is marked (cells none), so that replacing, resizing or appending to
// it moves rt::WatchedChanges() on, while writes to its cells do not.
class InsidePollCell {
 public:
  // The cell of `sysmem`, KV_SYSMEM; null when it is no array of 42 cells.
  [[gnu::always_inline]] const rt::Value* Find(const rt::Value& sysmem) {
    return found_.StillSo() ? cell_ : FindAgain(sysmem);
  }

 private:
  const rt::Value* FindAgain(const rt::Value& sysmem);

  uint64_t changes_ = 0;  // what the mark counts
  rt::Value array_;       // kept alive, so that the cell stays where it is
  const rt::Value* cell_ = nullptr;
  FoundUnchanged found_;
};

extern InsidePollCell inside_poll_cell;

}  // namespace internal

// RestoreUserWorkArea with `sysmem`, KV_SYSMEM, found already. Calls by
// address run it on every call: the test outside the poll is inline.
[[gnu::always_inline]] inline void RestoreUserWorkArea(const rt::Value& sysmem) {
  // Anything but the logical false, errors too, out of line.
  const rt::Value* inside_poll = internal::inside_poll_cell.Find(sysmem);
  if (inside_poll != nullptr && inside_poll->is_logical() && !inside_poll->logical()) return;
  internal::RestoreUserWorkAreaInPoll();
}

inline void RestoreUserWorkArea() { RestoreUserWorkArea(StateVar(var::kSysmem)); }

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_WORK_AREA_H_
