#include "framework/testing/test_procedures.h"

#include "framework/layout.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv::testing {
namespace {

constexpr const char* kNames[] = {"R5139381072_1", "WIN32EVENTS", "QELMIX5", "OTHER"};

std::string Shown(const rt::Value& value) {
  if (value.is_text()) return value.text();
  if (value.is_number()) return rt::NumberText(value.number());
  return "?";
}

template <int kIndex>
rt::Value Recorder(rt::Args args) {
  std::string call = std::string(kNames[kIndex]) + "(";
  for (size_t i = 0; i < args.count(); ++i) {
    if (i > 0) call += ",";
    call += Shown(args[i]);
  }
  const rt::Value* server = rt::FindVariable(var::kActiveServer);
  Calls().push_back(call + ")@" + (server ? Shown(*server) : "-"));
  return kNames[kIndex];
}

}  // namespace

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void RegisterRecorders() {
  rt::RegisterProcedure(kNames[0], Recorder<0>);
  rt::RegisterProcedure(kNames[1], Recorder<1>);
  rt::RegisterProcedure(kNames[2], Recorder<2>);
  rt::RegisterProcedure(kNames[3], Recorder<3>);
  Calls().clear();
}

}  // namespace kv::testing
