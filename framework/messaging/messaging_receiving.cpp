/*
 * Answers a receive handler's questions from the active server's row and from KV_SYSMEM cells, and
 * writes back the connect answer and the veto names. IsRequest compares the row's request type
 * exactly with a constant, so the three type checks differ only in that constant. Answer hands the
 * reply to a level-2 seam when on level 2, and otherwise sets the accepted flag in the source
 * server's row.
 */
#include "framework/messaging/messaging_receiving.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/messaging/messaging_seams.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// Returns the comparison as a value, so an empty or mismatched type yields false rather than an
// error.
rt::Value IsRequest(int type) {
  return rt::ValuesEqual(ActiveServerRow().At(server_row::kRequestType), type,
                         rt::Equality::kExact);
}

void Answer(bool accepted, MessagingStep level_two) {
  // On level 2 the seam replaces the in-process flag entirely. With no seam installed, the answer
  // is dropped.
  if (OnServerLevelTwo()) {
    if (level_two != nullptr) level_two();
    return;
  }
  const rt::Value& servers = StateVar(var::kServers);
  const size_t source = FindNamed(servers, server_row::kName, Sysmem(sysmem::kSourceServerName),
                                  kPrefixUpper, Pick::kFirst, kAnyServer);
  // When no server matches the source name, nothing is recorded, and the sender's KV_CONACC sees
  // no change.
  if (source == 0) return;
  SetCell(var::kServers, servers.At(source), server_row::kConnectionAccepted, accepted);
}

}  // namespace

rt::Value KV_RTCON() { return IsRequest(server_row::kRequestConnect); }
rt::Value KV_RTSD() { return IsRequest(server_row::kRequestData); }
rt::Value KV_RTSV() { return IsRequest(server_row::kRequestVeto); }

rt::Value KV_RVNAME() { return ActiveServerRow().At(server_row::kReceivedVeto); }

rt::Value KV_GSSNAME() { return Sysmem(sysmem::kSourceServerName); }
rt::Value KV_GSSTYPE() { return Sysmem(sysmem::kSourceServerType); }
rt::Value KV_GSSEV() { return Sysmem(sysmem::kSourceServerEigenvalue); }

rt::Value KV_ACCCON() {
  Answer(true, Seams().level_two.accept);
  return rt::Value();
}

rt::Value KV_REFCON() {
  Answer(false, Seams().level_two.refuse);
  return rt::Value();
}

rt::Value KV_RECVETO(const rt::Value& name) {
  SetServerCell(server_row::kReceiveVeto, name);
  return rt::Value();
}

rt::Value KV_SENVETO(const rt::Value& name) {
  SetServerCell(server_row::kSendVeto, name);
  return rt::Value();
}

}  // namespace kv
