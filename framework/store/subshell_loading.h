// Loading the active subshell into the electron domain and into named
// variables, and storing those variables back into the electrons.
//
// The active subshell is the one that KV_SYSMEM cells 1 to 3 name (set by
// KV_SELECT), looked up among the active server's rows. The load matches
// names exactly, both sides trimmed and upper-cased; the store-back and the
// creation of electrons (KV_CNELE) match by prefix, upper-cased and not
// trimmed, so a selection such as " main " finds a subshell MAIN for the
// load only, and a selection DATA finds an atom DATA2 made before DATA for
// the store-back. A cell still holding KV_ON's 0 raises the argument error
// when the lookup has to compare it.
//
// The variable of an electron is the visible named variable of the
// electron's name (cell 7), public or private; the load creates a public one
// when none exists. Nothing releases these variables. An electron name that
// is not a text raises the argument error (BASE/1099) where a variable of
// that name is made or read.
#ifndef ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOADING_H_
#define ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOADING_H_

#include "framework/store/subshell_lookup.h"
#include "runtime/value.h"

namespace kv {

// How the active subshell's names are matched.
enum class ActiveMatch {
  kExactTrimmed,  // the load: trimmed and upper-cased, exact
  kPrefix,        // the store-back and KV_CNELE: upper-cased prefix, nothing trimmed
};

// The ids of the active subshell among the active server's rows; empty
// from the first step that finds nothing.
SubshellIds ActiveSubshellIds(ActiveMatch match);

// True when the KV_VARS row belongs to the active server (`server`, the
// value of KV_AS) and lies in the subshell of `ids`.
bool IsElectronOf(const rt::Value& row, const rt::Value& server, const SubshellIds& ids);

// The electron domain := a new list of the row indexes of every electron of
// the active server in the active subshell (exact rule), in row order,
// whatever its type; each variable electron's value is assigned to its
// variable, in row order, so that of two variables of one name the later
// one's value stays. An array value is then shared by the electron and the
// variable. The cursor := 1 when the domain has entries, else 0. Returns
// empty.
rt::Value KV_LOADSUBSHELL();

// The electron domain := a new empty list and the cursor := 0; then the
// value of every variable electron of the active server in the active
// subshell (prefix rule) := the current value of its variable. A variable
// that does not exist raises the undefined-variable error (BASE/1003) and
// leaves that electron's value as it was; the others are still stored.
// Other electrons are not touched, and the variables keep their values.
// Returns empty.
rt::Value KV_UPLOADSUBSHELL();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOADING_H_
