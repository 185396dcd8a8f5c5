/*
 * Tests WatchGroup over the objects and circuits tables. In the main test each case rebuilds both
 * tables, builds a fresh group, asks twice, makes one change and checks whether the number moved
 * and then settles. The other tests cover a table that starts without an array and two groups that
 * share one table.
 */
#include "framework/core/watch_group.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/testing/test_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using WatchGroupTest = FrameworkTest;

// A five-cell circuit row; only the server number and the name differ between callers.
rt::Value Row(double server, const char* name) {
  return rt::Value::ArrayOf({server, 7, name, "", true});
}

// Each change is made after the group has answered twice, so that it meets
// the group's shortest path: nothing changed since the last answer.
TEST_F(WatchGroupTest, MovesOnForEveryChangeOfWhatItReads) {
  struct Case {
    const char* change;
    std::function<void()> make;
    bool moves;
  };
  // Each case pairs a change with whether the group must move. The cases that must not move touch
  // only a cell the group leaves unread, another table, or an array outside both tables.
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a row's cell set", [] { Var(var::kObjects).At(1).Set(1, "OTHER"); }, true},
      {"a row's cell written in place", [] { Var(var::kObjects).At(2).MutableAt(2) = 9; }, true},
      {"a row appended straight onto the table",
       [] { Var(var::kObjects).Append(rt::Value::ArrayOf({"C"})); }, true},
      {"a row removed", [] { Var(var::kCircuits).Delete(1); }, true},
      {"another array of the same length in the variable",
       [] { Var(var::kCircuits) = rt::Value::ArrayOf({Row(1, "C1")}); }, true},
      {"no array in the variable", [] { Var(var::kCircuits) = rt::Value(); }, true},
      {"another array copied from a second holder",
       [] {
         // The array reaches the variable from a named value rather than a temporary, and the
         // group must still see that it is another array.
         const rt::Value other = rt::Value::ArrayOf({Row(1, "C1")});
         Var(var::kCircuits) = other;
       },
       true},
      {"another array assigned by name",
       [] { rt::Assign(var::kCircuits.text(), rt::Value::ArrayOf({Row(1, "C1")})); }, true},
      {"the table's own array assigned again",
       [] {
         // The copy refers to the same array the group already watches. Assigning it back leaves
         // the variable holding that array, so the number stays.
         const rt::Value same = Var(var::kCircuits);
         Var(var::kCircuits) = same;
       },
       false},
      {"a change noted by the framework", [] { NoteChanged(var::kObjects); }, true},
      {"an append noted by the framework", [] { NoteAppended(var::kCircuits); }, true},
      {"a cell the group does not read",
       [] { Var(var::kCircuits).At(1).Set(circuit_row::kSwitch, false); }, false},
      {"another table's change", [] { NoteChanged(var::kAtoms); }, false},
      {"an array that no one watches", [] { rt::Value::ArrayOf({1}).Set(1, 2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Var(var::kObjects) =
        rt::Value::ArrayOf({rt::Value::ArrayOf({"A", 1}), rt::Value::ArrayOf({"B", 2})});
    Var(var::kCircuits) = rt::Value::ArrayOf({Row(1, "C1")});
    // Objects are watched on every cell, circuits only from the server cell to the name cell. This
    // is why the switch-cell case expects no move.
    WatchGroup group{var::kObjects,
                     {var::kCircuits, Cells(circuit_row::kServer, circuit_row::kName)}};
    const uint64_t first = group.Generation();
    ASSERT_EQ(group.Generation(), first);
    c.make();
    const uint64_t after = group.Generation();
    EXPECT_EQ(after != first, c.moves);
    // Once seen, the change is old news; a table with no array stays news.
    EXPECT_EQ(group.Generation() != after, Var(var::kCircuits).ElementsIfArray() == nullptr);
  }
}

// A table that held no array is read again at every answer, so that the
// array given to it later is seen, however it comes.
TEST_F(WatchGroupTest, ATableWithoutAnArraySeesTheArrayItIsGiven) {
  Var(var::kObjects) = rt::Value::ArrayOf({rt::Value::ArrayOf({"A", 1})});
  // Circuits holds a number, so the group's all-arrays flag stays false and every Generation
  // rechecks. That recheck is how the later array is found.
  Var(var::kCircuits) = 5;
  WatchGroup group{var::kObjects, var::kCircuits};
  const uint64_t first = group.Generation();
  Var(var::kCircuits) = rt::Value::ArrayOf({Row(1, "C1")});
  const uint64_t with_array = group.Generation();
  EXPECT_NE(with_array, first);
  EXPECT_EQ(group.Generation(), with_array);
  // Once the array has been seen, a change to one of its cells moves the number like any other
  // watched change.
  Var(var::kCircuits).At(1).Set(circuit_row::kName, "C2");
  EXPECT_NE(group.Generation(), with_array);
}

// Two groups over one table: each answers for itself, whichever asks first.
TEST_F(WatchGroupTest, GroupsOverOneTableEachSeeItsChange) {
  Var(var::kObjects) = rt::Value::ArrayOf({rt::Value::ArrayOf({"A", 1})});
  Var(var::kAtoms) = rt::Value::ArrayOf({rt::Value::ArrayOf({"H"})});
  WatchGroup objects{var::kObjects};
  WatchGroup both{var::kObjects, var::kAtoms};
  const uint64_t objects_first = objects.Generation();
  const uint64_t both_first = both.Generation();

  // Only the group that lists atoms moves; the objects-only group keeps its number.
  Var(var::kAtoms).At(1).Set(1, "HE");
  EXPECT_EQ(objects.Generation(), objects_first);
  const uint64_t both_second = both.Generation();
  EXPECT_NE(both_second, both_first);

  // Each group keeps its own TableWatch. Both see the objects change, whichever of them asked
  // last.
  Var(var::kObjects).At(1).Set(2, 5);
  EXPECT_NE(both.Generation(), both_second);
  EXPECT_NE(objects.Generation(), objects_first);
}

}  // namespace
}  // namespace kv
