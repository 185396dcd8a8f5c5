#include "framework/veto_handler.h"

#include <optional>
#include <string>

#include "framework/layout.h"
#include "framework/registry.h"
#include "framework/state.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Joined as the run time's "+" joins: a name that is not a text raises the
// argument error, and a text answer stands for the part joined so far.
std::optional<std::string> HandlerAddress(const rt::Value& veto) {
  std::string address = "Circuits";
  for (int cell : {veto_row::kCircuitName, veto_row::kBranchName, veto_row::kResistanceName}) {
    address += '\\';
    const rt::Value& name = veto.At(cell);
    if (name.is_text()) {
      address += name.text();
      continue;
    }
    const rt::Value answer = rt::RaiseError(rt::BaseError(rt::kGenArgument, rt::kSubArgumentType,
                                                          "Argument error", "+", {address, name}));
    if (!answer.is_text()) return std::nullopt;
    address = answer.text();
  }
  return address;
}

}  // namespace

void RunVetoHandler(size_t veto) {
  if (veto == 0) return;
  const rt::Value row = StateVar(var::kVetos).At(veto);
  if (const std::optional<std::string> address = HandlerAddress(row)) KV_CALLR(*address);
}

}  // namespace kv
