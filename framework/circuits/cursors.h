// The cursor rule over the lists of the open vessel and the active reaction:
// each list of names sits in a KV_SYSMEM cell with a cursor cell beside it,
// and one rule moves and reads every such pair.
//
// Invariant kept by every operation here and by the openings and activations
// (framework/circuits/vessels.h): the cursor is 0 exactly when its list is empty, and
// otherwise lies between 1 and the list's length.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_CURSORS_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_CURSORS_H_

#include "framework/core/layout.h"
#include "runtime/value.h"

namespace kv {

// A list of names in KV_SYSMEM and the cell of its cursor.
struct CursorList {
  int names;   // KV_SYSMEM cell holding the list
  int cursor;  // KV_SYSMEM cell holding the 1-based position in it, 0 = none
};

namespace cursor_list {
inline constexpr CursorList kVesselAtoms{sysmem::kVesselAtomNames, sysmem::kVesselAtomCursor};
inline constexpr CursorList kReactionVessels{sysmem::kReactionVessels,
                                             sysmem::kReactionVesselCursor};
inline constexpr CursorList kReactionAtoms{sysmem::kReactionAtoms, sysmem::kReactionAtomCursor};
inline constexpr CursorList kReactionShells{sysmem::kReactionShells, sysmem::kReactionShellCursor};
inline constexpr CursorList kReactionSubshells{sysmem::kReactionSubshells,
                                               sysmem::kReactionSubshellCursor};
}  // namespace cursor_list

// The moves; each returns empty. First and Last go to the first and last
// entry (0 on an empty list). Next and Previous step one entry towards the
// end or the start and stay where they are at that end (no wrap-around) and
// on an empty list.
rt::Value CursorFirst(CursorList list);
rt::Value CursorLast(CursorList list);
rt::Value CursorNext(CursorList list);
rt::Value CursorPrevious(CursorList list);

// The entry at the cursor, as stored (not trimmed). With no current entry
// (cursor 0) this raises the bound error (BASE/1132) and gives the hook's
// answer.
rt::Value CursorName(CursorList list);

// True when the cursor is at an entry of its list.
bool HasCurrent(CursorList list);

// The list's length.
rt::Value ListCount(CursorList list);

// Replaces the list with `names` and puts the cursor on its first entry (0
// when it has none). `names` must be a new array: the list is not copied.
void Reload(CursorList list, rt::Value names);

// One operation over one list, as an entry of the procedure table; the
// call's arguments are ignored.
template <rt::Value (*kOperation)(CursorList), CursorList kList>
rt::Value OverList(rt::Args) {
  return kOperation(kList);
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_CURSORS_H_
