// Named variables: process-wide variables created and found by name at run
// time, names compared without regard to case (a to z only).
//
// A public variable lives until the process ends (or ClearVariables). A
// private variable belongs to the call level that is innermost when it is
// created (runtime/call_levels.h) and is released when that level closes;
// while it lives it hides any variable of the same name. Privates created
// while no level is open live until ClearVariables.
//
// References returned here stay valid until the variable is released.
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_VARIABLES_H_
#define ORBENTA_RUNTIME_VARIABLES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

// Creates a public variable holding `initial`. When a public or private
// variable of that name is visible, that variable and its value stay as
// they are. Returns the visible variable.
Value& CreatePublic(std::string_view name, Value initial = Value());

// Creates a private variable holding `initial` at the innermost call level.
Value& CreatePrivate(std::string_view name, Value initial = Value());

// The visible variable of that name, or nullptr.
Value* FindVariable(std::string_view name);

// The visible variable. When none exists, raises the undefined-variable
// error (BASE/1003) and answers with a scratch Value holding the hook's
// answer, so that reading goes on with it and writing goes nowhere.
Value& Variable(std::string_view name);

// The same, with the name given as a Value (what id lists hold): a name
// that is not a text raises the argument error (BASE/1099) first.
Value& VariableByName(const Value& name);

// The errors those raise, by name, each returning the hook's answer: the
// undefined-variable error of `name` (BASE/1003), and the argument error of
// a variable name that is not a text (BASE/1099, "variable name").
Value RaiseUndefinedVariable(std::string_view name);
Value RaiseVariableNameError(const Value& name);

// The visible variable named by `name`; nullptr after raising the error
// that VariableByName raises (BASE/1099 for a name that is not a text,
// BASE/1003 for a variable that does not exist), for a caller that must not
// go on with the hook's answer.
Value* FindVariableByName(const Value& name);

// Assigns the visible variable; when none is visible, creates a private one
// at the innermost call level, as an assignment to an undeclared name does.
void Assign(std::string_view name, Value value);

// The names of the public variables in the order they were created, each
// as written at its creation.
const std::vector<std::string>& PublicNames();

// Releases every variable, public and private. For a fresh start (tests).
void ClearVariables();

// Changes whenever a variable is created or released, so that a caller that
// keeps a reference to a visible variable knows when to look it up again
// (a new private may hide it, a release may end it).
inline uint64_t VariablesVersion();

namespace internal {
// Used by CallLevel: the count of privates alive, and the release of every
// private created after that count was taken.
size_t PrivateMark();
void ReleasePrivates(size_t mark);
// The count behind VariablesVersion(), read inline: callers test it at
// every use of a kept variable.
extern uint64_t variables_version;
}  // namespace internal

inline uint64_t VariablesVersion() { return internal::variables_version; }

}  // namespace rt

#endif  // ORBENTA_RUNTIME_VARIABLES_H_
