// The level-3 client's set-up: KV_SVSL("3") builds it in the active server
// through the level-3 start seam (framework/messaging/gateway/level3_routing.h installs it).
//
// The client is made of the framework's own definitions: atom DATA with
// shell K (subshells S, P, D, F; the variable MYCON in P) and shell L
// (subshell S, whose variables Socket_Address, Socket_Port, DATASTR,
// Feedback and MultiSend are the attributes of VSL3); circuit SYS_C1 with
// branch B1 (the resistances CONNECT, SENDDATA, DATAARRIVAL, CLOSE,
// STARTUP, SENDVETO, NEW_CONNECTION and LISTEN, the methods of VSL3) and
// branch B2 (MAIN); the veto DATA_ARRIVAL of type "GENERAL" handled by
// SYS_C1\B1\DATAARRIVAL; the channels MY_INPUT_CHANNEL (DATA, K, S) and
// MY_OUTPUT_CHANNEL (DATA, K, D); the connection MYCON of type 1 (DATA, K,
// P, MYCON) whose one target is "TCPIP"; and the class VSL3 with its class
// object.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_CLIENT_H_
#define ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_CLIENT_H_

#include "runtime/value.h"

namespace kv {

// Calls KV_IPCLI. Returns empty.
rt::Value KV_L3STARTUP();

// Builds the client in the active server with the definition verbs, in
// this order: the matter section (KV_FLAG3, KV_FLAG, KV_FLAG2 := 1), the
// code section (KV_FLAG 4, KV_FLAG2 3, KV_FLAG3 2), in which the server's
// start resistance (cell 32) becomes "CIRCUITS\SYS_C1\B1\STARTUP", the veto
// and channel section (KV_FLAG3 3) and the connection section (KV_FLAG3 4);
// then registers the client's call texts and runs MAIN by its address. The
// mode flags stay 4, 3 and 4. Returns empty.
rt::Value KV_IPCLI();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_CLIENT_H_
