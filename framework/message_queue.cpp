/*
 * Puts the message queue behind the level-two messaging seams: the registrar takes the
 * server-record registration, and connect, veto, data, disconnect, accept, refuse and poll each
 * take a queue handler.
 */
#include "framework/message_queue.h"

#include "framework/message_poll.h"
#include "framework/messaging_seams.h"
#include "framework/queue_answers.h"
#include "framework/queue_poll.h"
#include "framework/queue_sends.h"
#include "framework/servers.h"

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
