// The start that the framework benchmarks share.
#ifndef ORBENTA_BENCH_FRAMEWORK_START_H_
#define ORBENTA_BENCH_FRAMEWORK_START_H_

#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/value.h"
#include "runtime/variables.h"

namespace orb::bench {

// The procedure EMPTY(): the call text whose own cost is nearly nothing.
inline rt::Value Empty(rt::Args) { return rt::Value(); }

// A fresh framework state with one server "Server1", the active one; every
// error answered with nothing, and EMPTY() registered.
inline void StartFrameworkWithOneServer() {
  rt::SetErrorHook([](const rt::Error&) { return rt::Value(); });
  rt::RegisterProcedure("EMPTY", Empty);
  rt::ClearVariables();
  kv::KV_ON();
  kv::KV_NEWSERVER("Server1", "Slave", "000");
}

}  // namespace orb::bench

#endif  // ORBENTA_BENCH_FRAMEWORK_START_H_
