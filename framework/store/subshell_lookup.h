// The subshell lookup: an atom, a shell and a subshell name turned into the
// three ids that electrons (and other rows) carry for their parents.
//
// Three steps, each a fresh walk over its table in row order (nothing is
// remembered between calls):
//   1. the FIRST row of KV_ATOMS that passes the server filter and whose
//      name matches the atom name gives the atom id;
//   2. the FIRST row of KV_SHELLS that passes the filter, carries that atom
//      id and whose name matches the shell name gives the shell id;
//   3. the FIRST row of KV_SUBSHELLS that passes the filter, carries that
//      atom id and shell id and whose name matches the subshell name gives
//      the subshell id.
// Each caller states its own rule: the server filter (one server or every
// server), the name match of each step (framework/core/name_match.h), and what a
// step that finds no row leaves:
//
//   kEmpty  its id becomes the empty value, and the later steps find
//           nothing either (their ids become empty too, no row is read);
//   kKeep   its id stays as the caller passed it in, and the later steps
//           go on with it, for lookups whose ids carry over from one
//           lookup to the next.
//
// Ids are compared with the run time's equality (runtime/compare.h): a
// number equals the same number, and an empty id equals only another empty
// id, without raising an error. An electron made while its subshell was not
// found carries empty ids, and a later lookup that ends the same way selects
// exactly such electrons (InSubshell).
//
// A wanted name that is not a text (a selection still holding KV_ON's 0),
// under a rule that trims or upper-cases, raises the run time's argument
// error (BASE/1100) once per step, at the step's first comparison (none when
// no row reaches the name test); the step then compares with the hook's
// answer when that is a text, and otherwise finds nothing. A stored name
// that is not a text raises the argument error at its own comparison.
//
// Example, the load of the active subshell:
//
//   const SubshellRule kLoadRule{&StateVar(var::kActiveServer), kExactTrimmedUpper,
//                                kExactTrimmedUpper, kExactTrimmedUpper, NotFound::kEmpty};
//   SubshellIds ids = LookUpSubshell(atom_name, shell_name, subshell_name, kLoadRule);
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOOKUP_H_
#define ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOOKUP_H_

#include "framework/core/name_match.h"
#include "runtime/value.h"

namespace kv {

// The atom, shell and subshell ids of one subshell; empty where not found.
struct SubshellIds {
  rt::Value atom;
  rt::Value shell;
  rt::Value subshell;
};

// What a step that finds no row leaves its id as.
enum class NotFound {
  kEmpty,  // the empty value; the later steps find nothing
  kKeep,   // the id as it stood; the later steps go on with it
};

struct SubshellRule {
  // Rows whose server cell equals *server take part; kAnyServer: every row.
  // The pointer is read during the call only.
  const rt::Value* server;
  NameRule atom;
  NameRule shell;
  NameRule subshell;
  NotFound not_found;
};

// Which of the three steps found a row.
struct StepsFound {
  bool atom = false;
  bool shell = false;
  bool subshell = false;
};

// Runs the three steps for the names given, writing the ids found into
// *ids. Under kKeep, *ids holds on entry the ids that a step keeps when it
// finds nothing; under kEmpty its entry value is not read. When `found` is
// given, it tells which steps found a row: under kKeep a kept id may equal
// the one a step would have found.
void LookUpSubshell(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                    const SubshellRule& rule, SubshellIds* ids, StepsFound* found = nullptr);

// The same, starting from empty ids.
SubshellIds LookUpSubshell(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                           const SubshellRule& rule);

// True when the row's atom, shell and subshell id cells (cells 2, 3 and 4,
// as in ELECTRON_ROW) equal `ids`. A row that is not an array raises the
// argument error and is not in the subshell.
bool InSubshell(const rt::Value& row, const SubshellIds& ids);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_SUBSHELL_LOOKUP_H_
