#include "framework/messaging/queue/message_queue.h"

#include "framework/core/servers.h"
#include "framework/messaging/message_poll.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/messaging/queue/queue_answers.h"
#include "framework/messaging/queue/queue_poll.h"
#include "framework/messaging/queue/queue_sends.h"

namespace kv {

void InstallMessageQueue() {
  SetLevelTwoRegistrar(RegisterServerRecord);
  SetLevelTwoConnect(QueueConnect);
  SetLevelTwoVeto(QueueVeto);
  SetLevelTwoData(QueueData);
  SetLevelTwoDisconnect(QueueDisconnect);
  SetLevelTwoAccept(QueueAccept);
  SetLevelTwoRefuse(QueueRefuse);
  SetLevelTwoPoll(PollMessageQueue);
}

}  // namespace kv
