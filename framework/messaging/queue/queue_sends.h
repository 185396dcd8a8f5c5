// What the messaging operations write to the shared tables on server level
// 2: the level-2 seams of KV_NEWSERVER (framework/core/servers.h) and of the
// four sends (framework/messaging/messaging_seams.h), which a send reaches
// when the level-3 client did not take it. Each is whole in itself.
//
// A send writes one MESSAGE_RECORD into "KV2.DBF" per name of the peer list
// (KV_SYSMEM cell 24), in list order, each appended under the table lock
// (framework/messaging/queue/queue_records.h); an empty peer list writes nothing and opens
// nothing. A target whose lock is refused gets no record and the console
// one "Lock Process Failed"; the other targets are still tried. Names are
// written as stored, and a value that is not a text raises the engine's
// data type error for its field.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_SENDS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_SENDS_H_

#include "runtime/value.h"

namespace kv {

// Appends the SERVER_RECORD {name, type, eigenvalue} of `server_row` to
// "KV1.DBF".
void RegisterServerRecord(const rt::Value& server_row);

// Connect records {"1", KV_SYSMEM cells 25, 26, 27, target, "FALSE"}. Each
// record written makes its number the active server's connection id (cell
// 30) and joins its accepted list (cell 29).
void QueueConnect();

// Veto and data records {"2" or "3", own name, target, `text`, connection
// id, "FALSE"}, all with the connection id of cell 30.
void QueueVeto(const rt::Value& veto);
void QueueData(const rt::Value& data);

// Disconnect records {"4", own name, target, blank, connection id, blank}.
// None of the sender's cells change.
void QueueDisconnect();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_SENDS_H_
