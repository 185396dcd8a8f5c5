// The message queue of server level 2: servers in several processes that
// share one folder exchange their connect, veto, data and disconnect
// requests through the tables "KV1.DBF" and "KV2.DBF" in it.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_MESSAGE_QUEUE_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_MESSAGE_QUEUE_H_

#include "framework/messaging/messaging_seams.h"

namespace kv {

// The queue's level-2 seams: KV_NEWSERVER's registration
// (framework/messaging/queue/queue_sends.h), the four sends, the accept and
// the refuse (framework/messaging/queue/queue_answers.h) and the poll of
// KV_CVSER (framework/messaging/queue/queue_poll.h).
LevelTwoSeams MessageQueueSeams();

// Installs them, in one InstallLevelTwo. The level-3 client's offers, asked
// before the queue, are seams of their own that this leaves as they are.
// RegisterFrameworkProcedures calls it.
void InstallMessageQueue();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_MESSAGE_QUEUE_H_
