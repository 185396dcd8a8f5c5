// The poll of the message queue "KV2.DBF" on server level 2, which KV_CVSER
// (framework/messaging/message_poll.h) runs once per pass of a server's run loop.
//
// Each poll examines at most the one record after the active server's poll
// mark (server cell 27), and moves the mark past it. The mark starts at the
// record count at the server's first use of the queue: its first poll, or
// its first write to "KV2.DBF" when that comes first (StartPollingHere), so
// that records older than that are never examined by it while an answer
// to its first record is not passed over. Before it reads the record it
// takes the table lock for a moment (framework/messaging/queue/queue_locks.h): every append
// holds that lock until its fields are committed, so the record is read
// whole. When the lock cannot be had the mark stays, and the next poll
// tries the record again.
//
// The record read, the first case that applies is taken:
//   A. connect, "1", addressed by KV_R4: the source server cells
//      (KV_SYSMEM 25 to 27) := KV_R1 to KV_R3 and the pending connect record
//      (server cell 28) := its number; then each receive veto handler runs
//      with request type 1. The record stays as it is.
//   B. veto, "2", addressed by KV_R2 and carrying an accepted connection id
//      (KV_R4): connection id (cell 30) := that id and the peer list := {KV_R1};
//      each receive veto handler runs with request type 3, then the handler
//      of the LAST veto whose name, upper-cased, begins with KV_R3 trimmed
//      and upper-cased; the record is marked deleted.
//   C. data, "3", the same tests: as B.1, each receive veto handler with
//      request type 2, then KV_R3 trimmed is stored through the input
//      channel (framework/messaging/channels.h: StoreReceivedData); marked deleted.
//   D. disconnect, "4", the same tests: KV_VSL2DFCA of the id, then the
//      record is marked deleted. No handler runs.
//   E. anything else: the record stays; this server never examines it again.
// A record is addressed to the server when the field, trimmed and
// upper-cased, begins with the server's name (cell 1), trimmed and
// upper-cased. The receive vetos are the active server's vetos whose name,
// trimmed and upper-cased, equals its receive veto name (cell 23), trimmed
// and upper-cased, each in table order. A deletion mark is taken under the
// record lock; refused after all, it prints "Lock Process Failed" and the
// record stays unmarked.
//
// The table is closed before each handler runs, so that a handler may send
// and use its own work areas, and opened again at the noted record after
// it. While the poll examines a record, the user's work area is noted in
// KV_SYSMEM cells 38, 39 and 42 (framework/core/work_area.h), which KV_CALLR
// selects again before each handler; after the poll it is selected again.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_POLL_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_POLL_H_

namespace kv {

// Unless the active server's polling has started, starts it after the
// records that the selected work area's table holds now: poll mark (cell
// 27) := the record count, first-poll flag (cell 31) := false. The poll
// calls it first; a send calls it under the table lock before its append.
void StartPollingHere();

// One poll for the active server. With no active server it raises the
// bound error and does nothing else; when "KV2.DBF" cannot be opened it
// does nothing else.
void PollMessageQueue();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_POLL_H_
