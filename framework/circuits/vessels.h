// Opening a vessel and activating a reaction: the one open vessel and the one
// active reaction of the whole process, kept in KV_SYSMEM cells 45 to 54 as
// copies of their names taken at the opening or activation (rows defined
// later are seen at the next one). The cursors over those lists are
// framework/circuits/cursors.h. Changing KV_AS leaves the open vessel and the active
// reaction as they are.
//
// Every function returns empty and reports nothing of its own.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_VESSELS_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_VESSELS_H_

#include "runtime/value.h"

namespace kv {

// Opens the LAST vessel of the active server whose name, trimmed and
// upper-cased, begins with `name` trimmed and upper-cased (an empty name
// takes the last vessel): its atom names of the active server, in table
// order and as stored, become the open vessel's list, with the cursor on the
// first. No match leaves an empty list and cursor 0. While KV_VESSELS has no
// rows at all nothing changes.
rt::Value KV_OVESSEL(const rt::Value& name);

// Closes the open vessel: an empty list, cursor 0.
rt::Value KV_CVESSEL();

// Makes the current vessel atom's name, trimmed, the active atom name
// (KV_SELECT kind 1); loads nothing. With no current atom this raises the
// bound error (BASE/1132); a text answer of the hook is then selected in its
// place, any other answer selects nothing.
rt::Value KV_SAA();

// Activates the LAST reaction of the active server whose name matches as in
// KV_OVESSEL: its items of the active server go, in table order and as
// stored, to the lists of their types (1 vessels, 2 atoms, 3 shells, 4
// subshells; items of any other type to none), each cursor on its list's
// first entry. No match leaves four empty lists and cursors 0. While
// KV_REACTIONS has no rows at all nothing changes.
rt::Value KV_AR(const rt::Value& name);

// Deactivates the reaction: four empty lists, cursors 0.
rt::Value KV_UNAR();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_VESSELS_H_
