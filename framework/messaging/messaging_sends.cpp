#include "framework/messaging/messaging_sends.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/messaging/channels.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/messaging/veto_handler.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Row numbers of KV_SERVERS are what server cells and KV_AS hold.
rt::Value ServerNumber(size_t server) { return static_cast<double>(server); }

void SetServerCell(size_t server, int cell, const rt::Value& value) {
  SetCell(var::kServers, StateVar(var::kServers).At(server), cell, value);
}

// Calls `visit` with the row number of the server that each name of
// `peers` reaches under `rule`, in list order. The list is held, so a visit
// that puts another list into cell 24 does not change this walk; its length
// is read at each step, so names appended to it are walked too.
template <typename Visit>
void ForEachTarget(const rt::Value peers, NameRule rule, Visit&& visit) {
  if (rt::IsEmpty(peers)) return;
  for (size_t entry = 1; entry <= peers.Len(); ++entry) {
    const rt::Value peer = peers.At(entry);
    const size_t target =
        FindNamed(StateVar(var::kServers), server_row::kName, peer, rule, Pick::kFirst, kAnyServer);
    if (target != 0) visit(target);
  }
}

// The LAST veto of server `server` whose name begins with `name`,
// upper-cased; 0 when none.
size_t VetoOf(size_t server, const rt::Value& name) {
  const rt::Value owner = ServerNumber(server);
  return FindNamed(StateVar(var::kVetos), veto_row::kName, name, kPrefixUpper, Pick::kLast, &owner);
}

size_t ReceiveVetoOf(size_t server) {
  const rt::Value name = StateVar(var::kServers).At(server).At(server_row::kReceiveVeto);
  return VetoOf(server, name);
}

// Runs `step` with server `server` active, then makes the server that was
// active before active again, whatever the step made active.
template <typename Step>
void AsServer(size_t server, Step&& step) {
  const rt::Value noted = StateVar(var::kActiveServer);
  StateVar(var::kActiveServer) = ServerNumber(server);
  step();
  StateVar(var::kActiveServer) = noted;
}

bool MaySend() { return KV_CONACC().logical(); }

// Pass 1 of a veto or data send: each target learns the request and its
// receive veto handler runs.
void TellReceivers(int request_type, const rt::Value* veto) {
  ForEachTarget(Sysmem(sysmem::kPeerNames), kPrefixUpper, [&](size_t target) {
    const size_t receive_veto = ReceiveVetoOf(target);
    AsServer(target, [&] {
      SetServerCell(target, server_row::kRequestType, request_type);
      if (veto != nullptr) SetServerCell(target, server_row::kReceivedVeto, *veto);
      RunVetoHandler(receive_veto);
    });
  });
}

}  // namespace

rt::Value KV_SCC(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                 const rt::Value& variable) {
  using namespace connection_row;
  const rt::Value& connections = StateVar(var::kConnections);
  const size_t found = FindRow(connections, Pick::kFirst, [&](const rt::Value& row) {
    return NameMatches(row.At(kAtomName), atom, kPrefixUpper) &&
           NameMatches(row.At(kShellName), shell, kPrefixUpper) &&
           NameMatches(row.At(kSubshellName), subshell, kPrefixUpper) &&
           NameMatches(row.At(kVariableName), variable, kPrefixUpper);
  });
  if (found == 0) return false;
  Sysmem(sysmem::kSelectedConnection) = static_cast<double>(found);
  return true;
}

rt::Value KV_CCONNECT() {
  const rt::Value& connections = StateVar(var::kConnections);
  const size_t selected = ToIndex(Sysmem(sysmem::kSelectedConnection));
  const rt::Value* connection = rt::ElementOrRaise(connections, selected);
  if (connection == nullptr) return rt::Value();
  const rt::Value peers = connection->At(connection_row::kTargetServers);
  Sysmem(sysmem::kPeerNames) = peers;
  const rt::Value sender = ActiveServerRow();
  if (!sender.is_array()) return rt::Value();
  Sysmem(sysmem::kSourceServerName) = sender.At(server_row::kName);
  Sysmem(sysmem::kSourceServerType) = sender.At(server_row::kType);
  Sysmem(sysmem::kSourceServerEigenvalue) = sender.At(server_row::kEigenvalue);
  if (RouteConnect()) return rt::Value();
  ForEachTarget(peers, kExactTrimmedUpper, [](size_t target) {
    const size_t receive_veto = ReceiveVetoOf(target);
    AsServer(target, [&] {
      SetServerCell(target, server_row::kRequestType, server_row::kRequestConnect);
      RunVetoHandler(receive_veto);
    });
  });
  return rt::Value();
}

rt::Value KV_CSV(const rt::Value& veto) {
  if (!MaySend()) return false;
  if (RouteVeto(veto)) return rt::Value();
  TellReceivers(server_row::kRequestVeto, &veto);
  ForEachTarget(Sysmem(sysmem::kPeerNames), kPrefixUpper, [&](size_t target) {
    const size_t named_veto = VetoOf(target, veto);
    AsServer(target, [&] { RunVetoHandler(named_veto); });
  });
  return rt::Value();
}

rt::Value KV_CSD(const rt::Value& data) {
  if (!MaySend()) return false;
  if (RouteData(data)) return rt::Value();
  TellReceivers(server_row::kRequestData, nullptr);
  ForEachTarget(Sysmem(sysmem::kPeerNames), kPrefixUpper,
                [&](size_t target) { AsServer(target, [&] { StoreReceivedData(data); }); });
  return rt::Value();
}

rt::Value KV_CDISCONNECT() {
  if (RouteDisconnect()) return rt::Value();
  Sysmem(sysmem::kSelectedConnection) = 0;
  Sysmem(sysmem::kPeerNames) = 0;
  return rt::Value();
}

rt::Value KV_CONACC() {
  if (OnServerLevelTwo()) return true;
  return ActiveServerRow().At(server_row::kConnectionAccepted);
}

}  // namespace kv
