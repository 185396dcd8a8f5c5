#include "framework/core/state.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "framework/core/layout.h"
#include "runtime/error.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Creating a public variable under a visible name keeps that variable, so the
// initial value is assigned afterwards: that is what makes a second KV_ON a
// reset.
void CreateWith(const VarName& name, rt::Value initial) {
  rt::CreatePublic(name.text()) = std::move(initial);
}

void CreateEmptyLists(std::initializer_list<std::reference_wrapper<const VarName>> names) {
  for (const VarName& name : names) CreateWith(name, rt::Value::NewArray());
}

// KV_SYSMEM as first built: every cell's initial value, with cells 4 and 9
// still 0 (KV_ON makes them lists after KV_NETS exists).
rt::Value InitialSysmem() {
  using namespace sysmem;
  rt::Value record = rt::Value::NewArray(kCellCount);
  for (int cell = 1; cell <= kCellCount; ++cell) record.Set(cell, 0);
  for (int cell : {kVdfName, kSourceServerName, kSourceServerType, kSourceServerEigenvalue,
                   kSharedFolder, kCurrentNet, kStartFunction1, kStartFunction2, kStartFunction3,
                   kStartFunction4, kSavedAlias, kSharedTableAlias}) {
    record.Set(cell, "");
  }
  for (int cell : {kSystemEventsOn, kSharedTableOpen, kInsidePoll, kLevel3On, kLevel3Linked}) {
    record.Set(cell, false);
  }
  for (int cell : {kPeerNames, kVesselAtomNames, kReactionVessels, kReactionAtoms, kReactionShells,
                   kReactionSubshells}) {
    record.Set(cell, rt::Value::NewArray());
  }
  record.Set(kAreaNumber, 1);
  record.Set(kServerLevel, 1);
  record.Set(kHookResult, true);
  return record;
}

}  // namespace

rt::Value KV_ON() {
  CreateWith(var::kVisible, false);
  CreateWith(var::kServers, rt::Value::NewArray());
  CreateWith(var::kActiveServer, 0);
  CreateWith(var::kFlag, 0);
  CreateWith(var::kFlag2, 0);
  CreateWith(var::kFlag3, 0);
  CreateEmptyLists({var::kResistances, var::kAtoms, var::kShells, var::kSubshells, var::kVars,
                    var::kVessels, var::kVesselAtoms, var::kReactions, var::kReactionItems,
                    var::kCircuits, var::kBranches, var::kRes, var::kVetos, var::kChannels,
                    var::kConnections});
  CreateWith(var::kSysmem, InitialSysmem());
  rt::Value hooks = rt::Value::NewArray();
  for (int event = 1; event <= kSystemEventCount; ++event) hooks.Append(rt::Value::NewArray());
  CreateWith(var::kSystemHooks, std::move(hooks));
  CreateWith(var::kNets, rt::Value::NewArray());
  Sysmem(sysmem::kElectronDomain) = rt::Value::NewArray();
  Sysmem(sysmem::kVdfFields) = rt::Value::NewArray();
  CreateEmptyLists({var::kVirtualFiles, var::kAreas, var::kIdle, var::kClasses, var::kObjects,
                    var::kServiceAccessPoints, var::kEsRes, var::kEsGoal, var::kEsStep});
  return rt::Value();
}

namespace internal {

StateSlot state_slots[kStateSlots];

rt::Value& FindStateVar(const VarName& name) {
  // The name's slot, or the first free one after its home slot; nullptr when
  // every slot holds another name.
  StateSlot* slot = nullptr;
  for (size_t probe = 0, at = HomeSlot(name); probe < kStateSlots && slot == nullptr; ++probe) {
    StateSlot& candidate = state_slots[(at + probe) % kStateSlots];
    if (candidate.name == &name || candidate.name == nullptr) slot = &candidate;
  }
  if (slot != nullptr && slot->name == &name && slot->version == rt::VariablesVersion()) {
    return *slot->value;
  }
  rt::Value* found = rt::FindVariable(name.text());
  if (found == nullptr) {
    // Reading goes on with the hook's answer; writing goes nowhere.
    static rt::Value missing;
    missing = rt::RaiseUndefinedVariable(name.text());
    return missing;
  }
  if (slot != nullptr) *slot = {&name, found, rt::VariablesVersion()};
  return *found;
}

}  // namespace internal

const rt::Value& ActiveServerRowOrRaise(const rt::Value& servers, size_t index) {
  static rt::Value answer;
  answer = rt::RaiseMissingElementAsRead(servers, index);
  return answer;
}

bool TraceOn() {
  const rt::Value& visible = StateVar(var::kVisible);
  return visible.is_logical() && visible.logical();
}

}  // namespace kv
