// The start procedure: the server, its circuit and the launcher's code.
#include <string>

#include "framework/circuits/idle.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/verbs/circuit_verbs.h"
#include "launcher/procedures.h"
#include "runtime/call_levels.h"
#include "runtime/variables.h"

namespace launcher {

namespace {

constexpr int kKeptArguments = 8;  // MAIN's parameters

}  // namespace

rt::Value MAIN(rt::Args args) {
  rt::CallLevel level("MAIN");
  rt::CreatePublic("TRUE");
  rt::CreatePublic("FALSE");
  rt::Assign("TRUE", true);
  rt::Assign("FALSE", false);
  kv::KV_NEWSERVER("Server1", "Slave", "000");
  for (int i = 0; i < kKeptArguments; ++i) {
    rt::CreatePrivate("SP" + std::to_string(i + 1), args[static_cast<std::size_t>(i)]);
  }
  DefineMainCircuit();
  kv::KV_CALLR(kMainAddress);
  return rt::Value();
}

void DefineMainCircuit() {
  rt::Assign(kv::var::kFlag3.text(), 1);
  rt::Assign(kv::var::kFlag.text(), 1);
  rt::Assign(kv::var::kFlag2.text(), 1);
  // Matter and vessel verbs off; circuit verbs define circuits, branches
  // and resistances.
  rt::Assign(kv::var::kFlag.text(), 4);
  rt::Assign(kv::var::kFlag2.text(), 3);
  rt::Assign(kv::var::kFlag3.text(), 2);
  kv::KV_NEWCIRCUIT("Main");
  kv::KV_NEWBRANCH("Main");
  kv::KV_NRESIS("Main");
  rt::Assign(kv::var::kFlag3.text(), 3);
  kv::KV_NEWR("WIN32EVENTS()", "WIN32EVENTS");
  kv::KV_ADDRES("WIN32EVENTS");
  kv::KV_NEWR("R5139381072_1()", kMainAddress);
}

}  // namespace launcher
