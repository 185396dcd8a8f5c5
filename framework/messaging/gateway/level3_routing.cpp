/*
 * Decides, for each of the four level-2 sends, whether the level-3 client takes it, from cell
 * kLevel3On, cell kLevel3Linked and the peer list. Each offer first checks MayRoute, then either
 * acts on the linked state or searches the peers for an access point. Returning true means the
 * client handled the send and the queue is skipped. InstallLevelThreeRouting hands the four offers
 * and the start seam to the messaging seams.
 */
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

// Only a logical true counts, so an empty or non-logical cell reads as off.
bool CellOn(int cell) {
  const rt::Value& value = Sysmem(cell);
  return value.is_logical() && value.logical();
}

// Whether the routing looks at the request at all.
bool MayRoute() {
  if (LevelThreeCodeRuns()) return false;
  const rt::Value& peers = Sysmem(sysmem::kPeerNames);
  // A cell that is not an array, such as the number 0, counts as no peers, just as an empty array
  // does.
  return peers.is_array() && peers.Len() > 0;
}

// With the client on and no link open: true when a peer has an access
// point, which KV_SSAP has then loaded.
bool AccessPointFound() {
  if (!CellOn(sysmem::kLevel3On)) return false;
  const rt::Value peers = Sysmem(sysmem::kPeerNames);
  // Entries are 1-based and tried in list order. The first one KV_SSAP answers true for stops the
  // search, so later peers are never looked up.
  for (size_t entry = 1; entry <= peers.Len(); ++entry) {
    if (KV_SSAP(peers.At(entry)).logical()) return true;
  }
  return false;
}

void SetLinked(bool linked) { Sysmem(sysmem::kLevel3Linked) = linked; }

bool OfferConnect() {
  if (!MayRoute()) return false;
  // While linked, no access point is looked up. Cell 44 is false during KV_L3CON and is set true
  // again after it.
  if (CellOn(sysmem::kLevel3Linked)) {
    SetLinked(false);
    KV_L3CON();
    SetLinked(true);
    return true;
  }
  if (!AccessPointFound()) return false;
  KV_L3CON();
  SetLinked(true);
  return true;
}

// KV_CSV and KV_CSD: `client` is KV_L3SV or KV_L3SD.
bool OfferSend(rt::Value (*client)(const rt::Value&), const rt::Value& value) {
  if (!MayRoute()) return false;
  if (CellOn(sysmem::kLevel3Linked)) {
    // Data and vetos on a link still need the client on. Connect and disconnect do not test cell
    // 43.
    if (!CellOn(sysmem::kLevel3On)) return false;
  } else if (!AccessPointFound()) {
    return false;
  }
  client(value);
  return true;
}

bool OfferVeto(const rt::Value& veto) { return OfferSend(KV_L3SV, veto); }

bool OfferData(const rt::Value& data) { return OfferSend(KV_L3SD, data); }

bool OfferDisconnect() {
  if (!MayRoute()) return false;
  if (CellOn(sysmem::kLevel3Linked)) {
    SetLinked(false);
    KV_L3DIS();
    return true;
  }
  if (!AccessPointFound()) return false;
  KV_L3DIS();
  return true;
}

void StartLevelThree() { KV_L3STARTUP(); }

}  // namespace

void InstallLevelThreeRouting() {
  SetLevelThreeOffers({OfferConnect, OfferVeto, OfferData, OfferDisconnect});
  SetLevelThreeStart(StartLevelThree);
}

}  // namespace kv
