/*
 * Gives the level-3 client its service access points and turns its verbs into method calls on the
 * object VSL3 through KV_OOP1 and KV_OOP2. KV_SSAP loads an access point's address and port into
 * VSL3's attributes, which KV_STARTBIND relies on before it runs LISTEN. The send verbs switch the
 * client off around SENDDATA and SENDVETO.
 */
#include "framework/messaging/gateway/level3_access.h"

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/objects/dotted_walk.h"

namespace kv {
namespace {

// The client's methods SENDDATA and SENDVETO with their text, while the
// client is off, so that the sends they make take the queue.
void SendThroughMethod(const rt::Value& text, const char* method_call) {
  Sysmem(sysmem::kLevel3On) = false;
  KV_OOP1("VSL3.DATASTR", text);
  KV_OOP2(method_call);
  // Cell 43 is set back to true, not to whatever it held before the call.
  Sysmem(sysmem::kLevel3On) = true;
}

}  // namespace

rt::Value KV_DSAP(const rt::Value& server, const rt::Value& address, const rt::Value& port) {
  AppendRow(var::kServiceAccessPoints, {server, address, port});
  return rt::Value();
}

rt::Value KV_SSAP(const rt::Value& server) {
  const rt::Value& points = StateVar(var::kServiceAccessPoints);
  const size_t found =
      FindNamed(points, sap_row::kServerName, server, kExactTrimmedUpper, Pick::kFirst, kAnyServer);
  if (found == 0) return false;
  const rt::Value point = points.At(found);
  KV_OOP1("VSL3.SOCKET_ADDRESS", point.At(sap_row::kSocketAddress));
  KV_OOP1("VSL3.SOCKET_PORT", point.At(sap_row::kSocketPort));
  return true;
}

rt::Value KV_STARTBIND() {
  if (!KV_SSAP(ActiveServerRow().At(server_row::kName)).logical()) return rt::Value();
  KV_OOP2("VSL3.LISTEN()");
  // The server is marked linked (cell 44) only after LISTEN has run.
  Sysmem(sysmem::kLevel3Linked) = true;
  return rt::Value();
}

rt::Value KV_ENDBIND() { return rt::Value(); }

rt::Value KV_L3CON() {
  KV_OOP2("VSL3.CONNECT()");
  return rt::Value();
}

rt::Value KV_L3DIS() {
  KV_OOP2("VSL3.CLOSE()");
  return rt::Value();
}

rt::Value KV_L3SD(const rt::Value& text) {
  SendThroughMethod(text, "VSL3.SENDDATA()");
  return rt::Value();
}

rt::Value KV_L3SV(const rt::Value& veto) {
  SendThroughMethod(veto, "VSL3.SENDVETO()");
  return rt::Value();
}

}  // namespace kv
