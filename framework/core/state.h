// The framework's state: KV_ON, which creates every public variable the
// framework keeps, and the accessors the framework's own code reaches it by.
//
// The state lives in public named variables (framework/core/layout.h names them)
// so that generated programs can read and assign them by name. Before KV_ON
// none exists and every accessor raises the undefined-variable error.
//
// Not thread-safe: the framework runs on the program's one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_STATE_H_
#define ORBENTA_FRAMEWORK_CORE_STATE_H_

#include <cstddef>
#include <cstdint>

#include "framework/core/layout.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace kv {

// Creates, or resets to its initial values, every public variable of the
// framework, in the fixed order: the trace switch, the server table, the
// active server (0, none), the mode flags (0), one table per kind of entity,
// KV_SYSMEM, the 23 system-event hook lists, the error-step tables. A second
// call discards every server, row and setting of the first. Returns empty.
rt::Value KV_ON();

// The framework variable `name`. Kept once found, until a variable is next
// created or released, so that the framework's many reads of its state do
// not each look a name up.
inline rt::Value& StateVar(const VarName& name);

// Cell `cell` of KV_SYSMEM.
inline rt::Value& Sysmem(int cell);

// The active server's row, KV_SERVERS[KV_AS]. With KV_AS 0 (no server yet)
// or past the table this raises the bound error (ActiveServerRowOrRaise).
inline const rt::Value& ActiveServerRow();

// Row `active` of `servers` (KV_SERVERS and KV_AS, however the caller found
// them); ActiveServerRowOrRaise when there is none.
inline const rt::Value& ServerRowOf(const rt::Value& servers, const rt::Value& active);

// When `servers` has no row `index`: raises the bound error of reading it
// (the argument error "array access" when it is no array) and gives a
// scratch Value holding the hook's answer to the bound error, empty after
// the argument error, so that reading goes on with it and writing goes
// nowhere.
[[gnu::cold]] const rt::Value& ActiveServerRowOrRaise(const rt::Value& servers, size_t index);

// True when KV_VISIBLE holds the logical true.
bool TraceOn();

// A number, or a number Value, as a 1-based index: the run time's one rule.
using rt::ToIndex;

namespace internal {

// The variables StateVar found, in an open-addressed table keyed by the
// name's address: a name keeps its slot once it has one, so that the
// framework's few dozen names never push one another out. A slot's value is
// good while the variable set has not changed since it was filled.
struct StateSlot {
  const VarName* name = nullptr;
  rt::Value* value = nullptr;
  uint64_t version = 0;
};
inline constexpr size_t kStateSlots = 256;
extern StateSlot state_slots[kStateSlots];

// The slot where the search for `name` begins.
inline size_t HomeSlot(const VarName& name) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(&name);
  return (address ^ address >> 8 ^ address >> 16) % kStateSlots;
}

// Looks `name` up, from its home slot on, and fills its slot.
rt::Value& FindStateVar(const VarName& name);

}  // namespace internal

inline rt::Value& StateVar(const VarName& name) {
  // A name whose home slot another name took first sits mostly in the next
  // slot: looking there too keeps it off the out-of-line search, which the
  // layout of the names in memory would otherwise pick for a hot name.
  const size_t home = internal::HomeSlot(name);
  const internal::StateSlot* slot = &internal::state_slots[home];
  if (slot->name != &name) slot = &internal::state_slots[(home + 1) % internal::kStateSlots];
  if (slot->name == &name && slot->version == rt::VariablesVersion()) return *slot->value;
  return internal::FindStateVar(name);
}

inline rt::Value& Sysmem(int cell) { return StateVar(var::kSysmem).MutableAt(cell); }

// Inlined always: every call by address and method call reads it.
[[gnu::always_inline]] inline const rt::Value& ServerRowOf(const rt::Value& servers,
                                                           const rt::Value& active) {
  const size_t index = ToIndex(active);
  const rt::Value::ArrayData* rows = servers.ElementsIfArray();
  // Row 0 wraps past any table's end.
  if (rows != nullptr && index - 1 < rows->size()) return (*rows)[index - 1];
  return ActiveServerRowOrRaise(servers, index);
}

inline const rt::Value& ActiveServerRow() {
  // KV_SERVERS is found first, then KV_AS: the order their errors take.
  const rt::Value& servers = StateVar(var::kServers);
  return ServerRowOf(servers, StateVar(var::kActiveServer));
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_STATE_H_
