// The level-3 routing: on server level 2 the four sends are offered to the
// level-3 client before they go to the queue, and the client takes them by
// KV_SYSMEM cells 43 (client on) and 44 (connected or bound).
//
// The client takes a send only when the peer list (cell 24) is not empty.
// "An access point is found" means that the peers, in list order, are tried
// with KV_SSAP until one has an access point, whose address and port are
// then loaded into VSL3; then the client operation runs once and the send
// ends. Otherwise the client does not take it and the send takes the queue.
//
//   send            cell 44 false, 43 true        cell 44 true
//   KV_CCONNECT     found: KV_L3CON, cell 44      cell 44 := false, KV_L3CON,
//                   := true                       cell 44 := true
//   KV_CSV(veto)    found: KV_L3SV(veto)          cell 43 true: KV_L3SV(veto)
//   KV_CSD(text)    found: KV_L3SD(text)          cell 43 true: KV_L3SD(text)
//   KV_CDISCONNECT  found: KV_L3DIS               cell 44 := false, KV_L3DIS
//
// With cells 43 and 44 both false every send takes the queue; so do the
// sends made while the client's own code runs (LevelThreeCodeRuns() in
// framework/messaging/gateway/level3_methods.h), so that the client never calls itself
// again: an access point for the gateway "TCPIP" itself, or a disconnect
// whose CLOSE would find the same access point, cannot recurse.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ROUTING_H_
#define ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ROUTING_H_

namespace kv {

// Sets the level-3 offers of the four sends and the level-3 start seam
// (KV_L3STARTUP) in framework/messaging/messaging_seams.h. The queue's seams
// stay as they are, so it may be called before or after the queue is
// installed, and again.
void InstallLevelThreeRouting();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_GATEWAY_LEVEL3_ROUTING_H_
