// The matter verbs: atoms, shells, subshells and electrons of the variable
// store, and the atom, shell and subshell names of the last channel or
// connection. What each does depends on the mode flags:
//
//   KV_FLAG 1        defines shells, subshells, electrons; atoms when
//                    KV_FLAG2 is 1
//   KV_FLAG 2        with KV_FLAG2 1, KV_NEWATOM names an atom of the last
//                    vessel (vessel filling)
//   KV_FLAG below 4  with KV_FLAG2 2, KV_NEWATOM and KV_NEWSHELL add items
//                    of type 2 and 3 to the last reaction
//   KV_FLAG3 3       names cells 5-7 of the last channel
//   KV_FLAG3 4       names cells 9-11 of the last connection
//
// Names are stored unchanged. Ids come from the active server's counters;
// parents are the atom, shell and subshell created last in that server (0
// before any). With no active server a defining verb raises the bound
// error, and so does naming a cell of an empty channel or connection table.
// Each returns empty.
#ifndef ORBENTA_FRAMEWORK_VERBS_MATTER_VERBS_H_
#define ORBENTA_FRAMEWORK_VERBS_MATTER_VERBS_H_

#include "runtime/value.h"

namespace kv {

rt::Value KV_NEWATOM(const rt::Value& name);
rt::Value KV_NEWSHELL(const rt::Value& name);
rt::Value KV_NEWSUBSHELL(const rt::Value& name);

// (name, type, value): with KV_FLAG 1, an electron in the last subshell.
// Called with exactly two arguments the value stored is "NULL"; a third
// argument is stored as passed, an empty one included; with one argument
// type and value are empty.
rt::Value KV_NEWVAR(rt::Args args);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VERBS_MATTER_VERBS_H_
