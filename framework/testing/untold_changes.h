// Changes that code run between two steps of the framework may make to a
// table through any variable holding its array or one of its rows, telling
// no framework verb: the caches over the tables must see them by the arrays'
// watch marks alone.
#ifndef ORBENTA_FRAMEWORK_TESTING_UNTOLD_CHANGES_H_
#define ORBENTA_FRAMEWORK_TESTING_UNTOLD_CHANGES_H_

#include <cstddef>

#include "runtime/value.h"

namespace kv::testing {

// How many ways ChangeRowUntold has.
inline constexpr size_t kUntoldRowChanges = 7;

// Changes row `number` of `holder`, a second holder of a table's array, in
// the way `how` (below kUntoldRowChanges) picks: cell `cell` set to `value`,
// or written through MutableAt; the row replaced by a copy with that cell
// changed, or by one of its own cells; the row cut to `cell` - 1 cells, or
// grown by one; its cell `cell` deleted. Rows too short for `cell`, or not
// arrays, are left as they are or replaced.
inline void ChangeRowUntold(const rt::Value& holder, size_t number, size_t cell,
                            const rt::Value& value, size_t how) {
  if (number == 0 || number > holder.Len()) return;
  const rt::Value row = holder.At(number);
  const bool has_cell = row.is_array() && row.Len() >= cell;
  switch (how) {
    case 0:
      if (has_cell) row.Set(cell, value);
      break;
    case 1:
      if (has_cell) row.MutableAt(cell) = value;
      break;
    case 2:
      if (has_cell) {
        holder.Set(number, rt::Value::ArrayOf(row.Elements()));
        holder.At(number).Set(cell, value);
      }
      break;
    case 3:
      if (has_cell) holder.Set(number, row.At(cell));  // a row replaced by its own cell
      break;
    case 4:
      if (has_cell) row.Resize(cell - 1);
      break;
    case 5:
      if (row.is_array()) row.Resize(row.Len() + 1);
      break;
    case 6:
      if (has_cell) row.Delete(cell);
      break;
    default:
      break;
  }
}

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_UNTOLD_CHANGES_H_
