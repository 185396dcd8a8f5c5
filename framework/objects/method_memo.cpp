/*
 * Remembers, for each dotted text, the resolved call (object name and method) together with the
 * server number it was found under. FindAny drops every entry when handed a new generation, and
 * Keep stores a call only for a text that already missed once, with no table change since that
 * miss. While pins_ is positive, calls that are dropped or replaced move to retired_, so a running
 * call is not freed.
 */
#include "framework/objects/method_memo.h"

#include <utility>

#include "framework/core/layout.h"
#include "framework/core/state.h"

namespace kv {

// Objects first: Keep watches the object's row through position 0.
MethodMemo::MethodMemo()
    : tables_{var::kObjects,
              var::kClasses,
              {var::kCircuits, Cells(circuit_row::kServer, circuit_row::kName)},
              {var::kBranches, Cells(branch_row::kServer, branch_row::kName)},
              {var::kRes, Cells(resistance_row::kServer, resistance_row::kBranchId) |
                              rt::CellBit(resistance_row::kName)},
              var::kAtoms,
              var::kShells,
              var::kSubshells,
              // The names and ids the walk reads; not the electrons' values.
              {var::kVars, Cells(electron_row::kServer, electron_row::kName)},
              // What the method's address resolved to, so that a call found
              // here runs what it found without looking again.
              var::kResistances} {}

void MethodMemo::Forget() {
  if (pins_ > 0) {
    // While pinned, the calls are moved to retired_ rather than destroyed.
    for (auto& kept : calls_.entries()) retired_.push_back(std::move(kept.value.call));
  }
  calls_.Clear();
  last_ = nullptr;
}

const MethodMemo::Call* MethodMemo::FindAny(std::string_view text, double server,
                                            uint64_t generation, Miss* miss) {
  if (generation != generation_) {
    Forget();
    generation_ = generation;
  }
  last_ = calls_.Find(text);
  // A hit needs the same server too; the same text under another server counts as a miss.
  if (last_ != nullptr && last_->value.server == server) return last_->value.call.get();
  miss->generation = generation;
  // A text's first miss only records it; its second miss sets again, which Keep requires.
  miss->again = missed_once_.Find(text) != nullptr;
  if (!miss->again) {
    if (missed_once_.size() >= kMostKept) missed_once_.Clear();
    missed_once_.Insert(text);
  }
  return nullptr;
}

void MethodMemo::Keep(std::string_view text, double server, Call call, size_t object_row,
                      const Miss& miss) {
  // Keep only texts missed twice whose method watches something, with no table change since the
  // miss.
  if (!miss.again || call.method.watched == 0 || tables_.Generation() != miss.generation ||
      miss.generation != generation_) {
    return;
  }
  if (calls_.size() >= kMostKept) Forget();
  tables_.Watch(0, StateVar(var::kObjects).At(object_row));
  auto& kept = calls_.Insert(text);
  // Replacing an entry while pinned retires the old call instead of freeing it.
  if (pins_ > 0 && kept.value.call != nullptr) retired_.push_back(std::move(kept.value.call));
  kept.value = Entry{server, std::make_shared<const Call>(std::move(call))};
  last_ = &kept;
}

}  // namespace kv
