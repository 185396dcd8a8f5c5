// The procedure table: procedure names to C++ functions, names matched
// without regard to case (a to z only). Modules register their procedures
// at start-up, in module order; the first procedure registered is the
// program's start procedure.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_PROCEDURES_H_
#define ORBENTA_RUNTIME_PROCEDURES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace rt {

// A procedure gets its arguments with their count (an argument not passed
// differs from one passed empty) and returns its result.
using Procedure = Value (*)(Args args);

// Registers `procedure` under `name`. A name already registered keeps its
// first procedure and false is returned.
bool RegisterProcedure(std::string_view name, Procedure procedure);

// The procedure registered under `name`, or nullptr.
Procedure FindProcedure(std::string_view name);

// Calls the procedure registered under `name`. When there is none, raises
// the undefined-function error (BASE/1001) and answers with the hook's value.
Value CallProcedure(std::string_view name, Args args);

// The names as registered, in registration order.
const std::vector<std::string>& ProcedureNames();

// Changes with every registration, so that a cached lookup knows when to
// look again.
inline uint64_t ProcedureTableVersion();

// Empties the table. For a fresh start (tests).
void ClearProcedures();

namespace internal {
// The count behind ProcedureTableVersion(), read inline: every call site
// tests it at every call.
extern uint64_t procedure_table_version;
}  // namespace internal

inline uint64_t ProcedureTableVersion() { return internal::procedure_table_version; }

}  // namespace rt

#endif  // ORBENTA_RUNTIME_PROCEDURES_H_
