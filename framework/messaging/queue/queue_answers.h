// The answers to a connect request on server level 2: the level-2 seams of
// KV_ACCCON and KV_REFCON (framework/messaging/messaging_seams.h), run inside the
// receive veto handler that the poll called for the connect record, which
// is the active server's pending connect record (server cell 28).
//
// Each writes the record's KV_R5 under its record lock
// (framework/messaging/queue/queue_locks.h); a lock refused after all leaves KV_R5 as it
// was and puts "Lock Process Failed" on the console. When "KV2.DBF" cannot
// be opened nothing at all happens.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_ANSWERS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_ANSWERS_H_

namespace kv {

// KV_R5 := "TRUE"; then, whether or not the lock was had, the record's
// number (the number of the record gone to: one past the end for a record
// that is not there) joins the active server's accepted list and becomes
// its connection id, and the peer list (KV_SYSMEM cell 24) becomes a new
// list holding KV_R1 at its full width, the sender's padded name.
void QueueAccept();

// KV_R5 := "FALSE". Nothing else changes and the sender is not told.
void QueueRefuse();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_ANSWERS_H_
