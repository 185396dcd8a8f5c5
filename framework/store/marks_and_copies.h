// Marks, copies and moves of the variable electrons (type 1) of one
// subshell.
//
// These lookups and row selections have no server filter: atom, shell and
// subshell ids are counted per server, so the electrons of every server
// whose three ids equal the ids found are marked, copied or moved, and the
// first atom of the whole table with a matching name is taken even when it
// belongs to another server than the active one. A lookup that finds
// nothing selects only electrons whose ids are empty wherever its own are
// (framework/store/subshell_lookup.h), and copied or moved electrons get empty ids
// wherever the target lookup found nothing. Nothing is reported.
//
// None of them touches the electron domain, the id lists or the named
// variables: variables made by an earlier load keep their old names, and a
// loaded domain may afterwards hold electrons of another subshell.
#ifndef ORBENTA_FRAMEWORK_STORE_MARKS_AND_COPIES_H_
#define ORBENTA_FRAMEWORK_STORE_MARKS_AND_COPIES_H_

#include "runtime/value.h"

namespace kv {

// Renames every variable electron of the subshell found so: atom, the
// first row whose name equals `atom`; shell, the first row of that atom
// whose name begins with `shell`; subshell, the first row of those whose
// name equals `subshell`; every side trimmed and upper-cased. New name :=
// the mark trimmed, then the old name trimmed, case kept. A mark that is not
// a text raises the argument error and renames nothing; an old name that is
// not a text raises it and that electron keeps its name. Returns empty.
rt::Value KV_ADDMARK(const rt::Value& mark, const rt::Value& atom, const rt::Value& shell,
                     const rt::Value& subshell);

// Copying: the target, then the source subshell is looked up, each name by
// the upper-cased prefix rule (the stored name begins with the wanted one;
// nothing trimmed). For each row present before the copy, in row order,
// that is a variable electron of the source subshell: a new row is
// appended with the source row's server, the target's ids, the active
// server's next electron id, type 1, and the source row's name and value
// (the same value: an array is shared). A subshell copied into itself gets
// one copy of each electron it held at the start. Each returns empty.
//
// KV_COPYTA: from the active subshell (KV_SYSMEM cells 1 to 3) into the
// named one. KV_ACOPYTA: from the first three names into the last three.
rt::Value KV_COPYTA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell);
rt::Value KV_ACOPYTA(const rt::Value& source_atom, const rt::Value& source_shell,
                     const rt::Value& source_subshell, const rt::Value& target_atom,
                     const rt::Value& target_shell, const rt::Value& target_subshell);

// Moving: the lookups of copying; each variable electron of the source
// subshell takes the target's three ids. Server, electron id, type, name,
// value and row position stay, so row indexes in the domain and in id lists
// still name the same electrons. Each returns empty.
rt::Value KV_MOVETA(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell);
rt::Value KV_AMOVETA(const rt::Value& source_atom, const rt::Value& source_shell,
                     const rt::Value& source_subshell, const rt::Value& target_atom,
                     const rt::Value& target_shell, const rt::Value& target_subshell);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_MARKS_AND_COPIES_H_
