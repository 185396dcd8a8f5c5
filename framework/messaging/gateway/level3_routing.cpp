#include "framework/messaging/gateway/level3_routing.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/messaging/gateway/level3_access.h"
#include "framework/messaging/gateway/level3_client.h"
#include "framework/messaging/gateway/level3_methods.h"
#include "framework/messaging/messaging_seams.h"

namespace kv {
namespace {

// The seams the routing replaced: the queue.
struct Queue {
  MessagingStep connect = nullptr;
  LevelTwoSend veto = nullptr;
  LevelTwoSend data = nullptr;
  MessagingStep disconnect = nullptr;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

bool CellOn(int cell) {
  const rt::Value& value = Sysmem(cell);
  return value.is_logical() && value.logical();
}

// Whether the routing looks at the request at all.
bool MayRoute() {
  if (LevelThreeCodeRuns()) return false;
  const rt::Value& peers = Sysmem(sysmem::kPeerNames);
  return peers.is_array() && peers.Len() > 0;
}

// With the client on and no link open: true when a peer has an access
// point, which KV_SSAP has then loaded.
bool AccessPointFound() {
  if (!CellOn(sysmem::kLevel3On)) return false;
  const rt::Value peers = Sysmem(sysmem::kPeerNames);
  for (size_t entry = 1; entry <= peers.Len(); ++entry) {
    if (KV_SSAP(peers.At(entry)).logical()) return true;
  }
  return false;
}

void SetLinked(bool linked) { Sysmem(sysmem::kLevel3Linked) = linked; }

void ToQueue(MessagingStep step) {
  if (step != nullptr) step();
}
void ToQueue(LevelTwoSend send, const rt::Value& value) {
  if (send != nullptr) send(value);
}

void RoutedConnect() {
  if (MayRoute()) {
    if (CellOn(sysmem::kLevel3Linked)) {
      SetLinked(false);
      KV_L3CON();
      SetLinked(true);
      return;
    }
    if (AccessPointFound()) {
      KV_L3CON();
      SetLinked(true);
      return;
    }
  }
  ToQueue(TheQueue().connect);
}

// KV_CSV and KV_CSD: `client` is KV_L3SV or KV_L3SD. False when the send
// takes the queue.
bool RoutedSend(rt::Value (*client)(const rt::Value&), const rt::Value& value) {
  if (!MayRoute()) return false;
  if (CellOn(sysmem::kLevel3Linked)) {
    if (!CellOn(sysmem::kLevel3On)) return false;
  } else if (!AccessPointFound()) {
    return false;
  }
  client(value);
  return true;
}

void RoutedVeto(const rt::Value& veto) {
  if (!RoutedSend(KV_L3SV, veto)) ToQueue(TheQueue().veto, veto);
}

void RoutedData(const rt::Value& data) {
  if (!RoutedSend(KV_L3SD, data)) ToQueue(TheQueue().data, data);
}

void RoutedDisconnect() {
  if (MayRoute()) {
    if (CellOn(sysmem::kLevel3Linked)) {
      SetLinked(false);
      KV_L3DIS();
      return;
    }
    if (AccessPointFound()) {
      KV_L3DIS();
      return;
    }
  }
  ToQueue(TheQueue().disconnect);
}

void StartLevelThree() { KV_L3STARTUP(); }

}  // namespace

void InstallLevelThreeRouting() {
  if (Seams().connect == RoutedConnect) return;
  Queue& queue = TheQueue();
  queue.connect = SetLevelTwoConnect(RoutedConnect);
  queue.veto = SetLevelTwoVeto(RoutedVeto);
  queue.data = SetLevelTwoData(RoutedData);
  queue.disconnect = SetLevelTwoDisconnect(RoutedDisconnect);
  SetLevelThreeStart(StartLevelThree);
}

}  // namespace kv
