// The framework variables that every call by address and every method call
// reads, found once per variable set: the hot paths read them through one
// compare instead of one lookup each (framework/core/state.h).
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_CALL_STATE_H_
#define ORBENTA_FRAMEWORK_CORE_CALL_STATE_H_

#include <cstdint>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace kv {

// KV_SYSMEM, KV_AS, KV_SERVERS and KV_RESISTANCES.
struct CallState {
  rt::Value* sysmem = nullptr;
  rt::Value* active_server = nullptr;
  rt::Value* servers = nullptr;
  rt::Value* resistances = nullptr;

  // ActiveServerRow(); inlined always, as every method call reads it twice.
  [[gnu::always_inline]] const rt::Value& ActiveServerRow() const {
    return ServerRowOf(*servers, *active_server);
  }
};

namespace internal {

extern CallState call_state;
extern uint64_t call_state_version;  // rt::VariablesVersion() when found

// Finds the variables again; null when one of them does not exist.
const CallState* FindCallState();

}  // namespace internal

// The variables, or null while one of them does not exist (before KV_ON):
// then the caller reads them through StateVar, which raises the
// undefined-variable error where the plain walk raises it.
inline const CallState* CurrentCallState() {
  if (internal::call_state_version == rt::VariablesVersion()) return &internal::call_state;
  return internal::FindCallState();
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_CALL_STATE_H_
