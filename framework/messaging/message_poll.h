// The message poll that the run loop makes once per pass: on server level 2
// it examines the shared message queue for the active server.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGE_POLL_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGE_POLL_H_

#include "runtime/value.h"

namespace kv {

// One poll for the active server. Does nothing unless the server level
// (KV_SYSMEM cell 28) is 2; on level 2 it runs the queue's poll seam
// (framework/messaging/messaging_seams.h), and nothing while none is
// installed. Returns empty.
rt::Value KV_CVSER();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGE_POLL_H_
