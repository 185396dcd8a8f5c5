// The level-3 client's access points and operations: the table KV_SAP of
// the servers reached through the gateway "TCPIP", and the calls that hand
// a request to the client's methods on the object VSL3 of the active
// server (framework/messaging/gateway/level3_methods.h).
#ifndef ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ACCESS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ACCESS_H_

#include "runtime/value.h"

namespace kv {

// Appends the access point {server, address, port} to KV_SAP, as passed:
// no checks, no duplicate test. Returns empty.
rt::Value KV_DSAP(const rt::Value& server, const rt::Value& address, const rt::Value& port);

// True when KV_SAP has a row whose server name, trimmed and upper-cased,
// equals `server` trimmed and upper-cased; the first such row's address and
// port are then assigned to VSL3.SOCKET_ADDRESS and VSL3.SOCKET_PORT. False
// otherwise, and VSL3 is not touched.
rt::Value KV_SSAP(const rt::Value& server);

// When the active server has an access point of its own name (KV_SSAP),
// runs the method LISTEN, then KV_SYSMEM cell 44 := true. Otherwise does
// nothing. Returns empty.
rt::Value KV_STARTBIND();

// Does nothing. Returns empty.
rt::Value KV_ENDBIND();

// The methods CONNECT and CLOSE of VSL3, through KV_OOP2. Return empty.
rt::Value KV_L3CON();
rt::Value KV_L3DIS();

// Cell 43 := false; VSL3.DATASTR := `text`; the method SENDDATA; cell 43
// := true. Returns empty.
rt::Value KV_L3SD(const rt::Value& text);
// The same for a veto name, with the method SENDVETO.
rt::Value KV_L3SV(const rt::Value& veto);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ACCESS_H_
