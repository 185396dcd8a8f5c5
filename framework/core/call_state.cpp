/*
 * Fills the shared CallState with the four variables and records the variables version they were
 * found at, which CurrentCallState compares before it reuses them.
 */
#include "framework/core/call_state.h"

namespace kv {
namespace internal {

CallState call_state;
uint64_t call_state_version = UINT64_MAX;  // nothing found yet

const CallState* FindCallState() {
  call_state = {rt::FindVariable(var::kSysmem.text()), rt::FindVariable(var::kActiveServer.text()),
                rt::FindVariable(var::kServers.text()), rt::FindVariable(var::kResistances.text())};
  if (call_state.sysmem == nullptr || call_state.active_server == nullptr ||
      call_state.servers == nullptr || call_state.resistances == nullptr) {
    // As at start, so the next CurrentCallState looks all four up again rather than reusing a
    // partly filled set.
    call_state_version = UINT64_MAX;
    return nullptr;
  }
  call_state_version = rt::VariablesVersion();
  return &call_state;
}

}  // namespace internal
}  // namespace kv
