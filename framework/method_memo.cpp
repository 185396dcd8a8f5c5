/*
 * Remembers resolved method calls, keyed by call text and server, and drops them all whenever the
 * watched tables' generation moves. Find records the generation of each miss. Keep stores a call
 * only if nothing changed since that miss, so the caller must resolve and Keep right after a
 * missed Find.
 */
#include "framework/method_memo.h"

#include <utility>

#include "framework/layout.h"
#include "framework/state.h"

namespace kv {

// Objects first: Keep watches the object's row through position 0.
MethodMemo::MethodMemo()
    : tables_{var::kObjects, var::kClasses,  var::kAtoms,    var::kShells, var::kSubshells,
              var::kVars,    var::kCircuits, var::kBranches, var::kRes} {}

std::shared_ptr<const MethodMemo::Call> MethodMemo::Find(std::string_view text, double server) {
  const uint64_t generation = tables_.Generation();
  if (generation != generation_) {
    calls_.clear();
    last_ = nullptr;
    generation_ = generation;
  }
  // The entry used last is tried first, so a repeated call text skips the hash lookup.
  if (last_ == nullptr || last_->first != text) {
    const auto found = calls_.find(text);
    last_ = found == calls_.end() ? nullptr : &*found;
  }
  // A stored entry for another server counts as a miss.
  if (last_ != nullptr && last_->second.server == server) return last_->second.call;
  missed_at_ = generation;
  return nullptr;
}

void MethodMemo::Keep(std::string_view text, double server, Call call, size_t object_row) {
  // Nothing is kept if the tables moved since the last miss, or if a later Find in a newer
  // generation came in between.
  if (call.method.watched == 0 || tables_.Generation() != missed_at_ || missed_at_ != generation_) {
    return;
  }
  // The limit is kept by clearing every entry, not by evicting one.
  if (calls_.size() >= kMostKept) {
    calls_.clear();
    last_ = nullptr;
  }
  tables_.Watch(0, StateVar(var::kObjects).At(object_row));
  // insert_or_assign replaces an entry for the same text made under another server. last_ stays
  // valid because map nodes do not move.
  last_ = &*calls_
                .insert_or_assign(std::string(text),
                                  Entry{server, std::make_shared<const Call>(std::move(call))})
                .first;
}

}  // namespace kv
