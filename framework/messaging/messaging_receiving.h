// The receiving side of messaging between servers: what a receive veto
// handler asks about the request it was called for, its answer to a
// connect request, and the veto names a server sets for itself. "Server
// cell n" is cell n of the active server's row; a handler runs with its
// own server active.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_RECEIVING_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_RECEIVING_H_

#include "runtime/value.h"

namespace kv {

// True when the request type (server cell 25) is 1 connect, 2 data, 3 veto
// respectively. The type keeps its value until the next request reaches
// the server.
rt::Value KV_RTCON();
rt::Value KV_RTSD();
rt::Value KV_RTSV();

// The veto name of the last veto request in process (server cell 26).
rt::Value KV_RVNAME();

// The name, type and eigenvalue of the server that sent the current
// request (KV_SYSMEM cells 25 to 27).
rt::Value KV_GSSNAME();
rt::Value KV_GSSTYPE();
rt::Value KV_GSSEV();

// Accept or refuse the connect request. In process: the accepted flag (cell
// 22) of the FIRST server whose name begins with the source server's name
// (KV_GSSNAME), upper-cased, not trimmed, := true or false; that is all the
// sender learns, through KV_CONACC. On level 2 the accept or refuse seam
// (framework/messaging/messaging_seams.h) runs. Return empty.
rt::Value KV_ACCCON();
rt::Value KV_REFCON();

// Server cell 23 (the receive veto, whose handler runs for every request
// in process) or 24 (the send veto, which nothing reads) := name, unchanged
// and unchecked. Return empty.
rt::Value KV_RECVETO(const rt::Value& name);
rt::Value KV_SENVETO(const rt::Value& name);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_RECEIVING_H_
