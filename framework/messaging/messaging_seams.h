// The points where the messaging operations hand over to the message queue
// (server level 2, KV_SYSMEM cell 28 = 2) and to the level-3 client.
//
// On level 2 each operation below calls its seam instead of taking the
// in-process road; with no seam set it does nothing more and returns its
// level-2 result. The queue and the level-3 client set them at start-up.
// Each setter installs its seam (nullptr: none) and returns the previous one.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_

#include "runtime/value.h"

namespace kv {

// A seam that takes what the operation was given.
using LevelTwoSend = void (*)(const rt::Value& value);
// A seam that reads what it needs from the framework's state.
using MessagingStep = void (*)();

struct MessagingSeams {
  // KV_CCONNECT on level 2, with the sender active, after KV_SYSMEM cell 24
  // has become the selected connection's target list and cells 25 to 27 the
  // sender's name, type and eigenvalue. Then KV_CCONNECT returns empty.
  MessagingStep connect = nullptr;
  // KV_CSV on level 2 with the veto name as passed, with the sender active.
  // Then KV_CSV returns empty.
  LevelTwoSend veto = nullptr;
  // KV_CSD on level 2 with the data as passed, with the sender active. Then
  // KV_CSD returns empty.
  LevelTwoSend data = nullptr;
  // KV_CDISCONNECT on level 2, with the sender active and none of its cells
  // changed. Then KV_CDISCONNECT returns empty.
  MessagingStep disconnect = nullptr;
  // KV_ACCCON and KV_REFCON on level 2, inside the receive veto handler of
  // a connect request, with the receiver active. Then each returns empty.
  MessagingStep accept = nullptr;
  MessagingStep refuse = nullptr;
  // KV_SVSL with a level of 3, in the active server, after cell 28 has
  // become 2 and cell 43 true: starts the level-3 client.
  MessagingStep level_three_start = nullptr;
};

// The seams as now set.
const MessagingSeams& Seams();

MessagingStep SetLevelTwoConnect(MessagingStep seam);
LevelTwoSend SetLevelTwoVeto(LevelTwoSend seam);
LevelTwoSend SetLevelTwoData(LevelTwoSend seam);
MessagingStep SetLevelTwoDisconnect(MessagingStep seam);
MessagingStep SetLevelTwoAccept(MessagingStep seam);
MessagingStep SetLevelTwoRefuse(MessagingStep seam);
MessagingStep SetLevelThreeStart(MessagingStep seam);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_
