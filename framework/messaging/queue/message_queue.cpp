/*
 * Gathers the queue's registrar, sends, accept, refuse and poll into one LevelTwoSeams value,
 * which InstallMessageQueue passes to InstallLevelTwo in a single call.
 */
#include "framework/messaging/queue/message_queue.h"

#include "framework/messaging/messaging_seams.h"
#include "framework/messaging/queue/queue_answers.h"
#include "framework/messaging/queue/queue_poll.h"
#include "framework/messaging/queue/queue_sends.h"

namespace kv {

LevelTwoSeams MessageQueueSeams() {
  // Designated initializers must follow the struct's field order.
  return {.registrar = RegisterServerRecord,
          .connect = QueueConnect,
          .veto = QueueVeto,
          .data = QueueData,
          .disconnect = QueueDisconnect,
          .accept = QueueAccept,
          .refuse = QueueRefuse,
          .poll = PollMessageQueue};
}

void InstallMessageQueue() { InstallLevelTwo(MessageQueueSeams()); }

}  // namespace kv
