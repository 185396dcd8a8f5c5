#include "framework/messaging/veto_handler.h"

#include <optional>
#include <string>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/state.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"

namespace kv {
namespace {

// Joined with the run time's "+": a name that is not a text raises the
// argument error, and a text answer stands for the part joined so far; any
// other answer leaves no address.
std::optional<std::string> HandlerAddress(const rt::Value& veto) {
  rt::Value address = "Circuits";
  for (int cell : {veto_row::kCircuitName, veto_row::kBranchName, veto_row::kResistanceName}) {
    address = rt::Add(rt::Add(address, "\\"), veto.At(cell));
    if (!address.is_text()) return std::nullopt;
  }
  return address.text();
}

}  // namespace

void RunVetoHandler(size_t veto) {
  if (veto == 0) return;
  const rt::Value row = StateVar(var::kVetos).At(veto);
  if (const std::optional<std::string> address = HandlerAddress(row)) KV_CALLR(*address);
}

}  // namespace kv
