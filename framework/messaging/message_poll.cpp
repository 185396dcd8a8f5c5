/*
 * On server level 2, runs the installed queue poll seam once. Otherwise it does nothing.
 */
#include "framework/messaging/message_poll.h"

#include "framework/core/servers.h"
#include "framework/messaging/messaging_seams.h"

namespace kv {

rt::Value KV_CVSER() {
  if (OnServerLevelTwo()) {
    if (const MessagingStep poll = Seams().level_two.poll) poll();
  }
  return rt::Value();
}

}  // namespace kv
