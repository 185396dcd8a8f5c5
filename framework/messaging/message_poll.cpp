#include "framework/messaging/message_poll.h"

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "runtime/compare.h"

namespace kv {
namespace {

LevelTwoPoll level_two_poll = nullptr;

}  // namespace

rt::Value KV_CVSER() {
  if (rt::ValuesEqual(Sysmem(sysmem::kServerLevel), 2, rt::Equality::kExact) &&
      level_two_poll != nullptr) {
    level_two_poll();
  }
  return rt::Value();
}

LevelTwoPoll SetLevelTwoPoll(LevelTwoPoll poll) {
  const LevelTwoPoll previous = level_two_poll;
  level_two_poll = poll;
  return previous;
}

}  // namespace kv
