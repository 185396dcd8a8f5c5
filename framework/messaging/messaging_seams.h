// The points where the messaging operations leave the process: on server
// level 2 (KV_SYSMEM cell 28 = 2) to the level-3 client or the message queue.
//
// The operations sit in this folder, below the queue (messaging/queue/) and
// the client (messaging/gateway/), which build on them, so they reach them
// only through the seams below. Each side sets its own seams at start-up
// (RegisterFrameworkProcedures): InstallMessageQueue the queue's, all in
// one InstallLevelTwo, InstallLevelThreeRouting the client's offers and its
// start. Neither reads or replaces the other's, so they may be installed in
// either order.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_

#include "framework/core/servers.h"
#include "runtime/value.h"

namespace kv {

// A seam that takes what the operation was given.
using LevelTwoSend = void (*)(const rt::Value& value);
// A seam that reads what it needs from the framework's state.
using MessagingStep = void (*)();

// What the level-3 client is offered before the queue: each answers true
// when the client took the request, which then goes no further.
struct LevelThreeOffers {
  bool (*connect)() = nullptr;
  bool (*veto)(const rt::Value& veto) = nullptr;
  bool (*data)(const rt::Value& data) = nullptr;
  bool (*disconnect)() = nullptr;
};

// The queue's side of level 2, installed as one table (InstallLevelTwo).
// A seam left nullptr does nothing.
struct LevelTwoSeams {
  // KV_NEWSERVER's record of a new server, given its row. The server table's
  // own code (framework/core/servers.h) keeps and calls it.
  LevelTwoRegistrar registrar = nullptr;
  // KV_CCONNECT, with the sender active, after KV_SYSMEM cell 24 has become
  // the selected connection's target list and cells 25 to 27 the sender's
  // name, type and eigenvalue.
  MessagingStep connect = nullptr;
  // KV_CSV with the veto name as passed, with the sender active.
  LevelTwoSend veto = nullptr;
  // KV_CSD with the data as passed, with the sender active.
  LevelTwoSend data = nullptr;
  // KV_CDISCONNECT, with the sender active and none of its cells changed.
  MessagingStep disconnect = nullptr;
  // KV_ACCCON and KV_REFCON, inside the receive veto handler of a connect
  // request, with the receiver active.
  MessagingStep accept = nullptr;
  MessagingStep refuse = nullptr;
  // KV_CVSER's poll of the queue for the active server.
  MessagingStep poll = nullptr;

  bool operator==(const LevelTwoSeams&) const = default;
};

struct MessagingSeams {
  LevelTwoSeams level_two;
  // The level-3 client, asked with what the queue's seam would be given.
  LevelThreeOffers level_three;
  // KV_SVSL with a level of 3, in the active server, after cell 28 has
  // become 2 and cell 43 true: starts the level-3 client.
  MessagingStep level_three_start = nullptr;
};

// The road of each send on the active server's level, in one place: false
// on every level but 2, where the caller takes the in-process road. On level
// 2 the level-3 client is offered the request, then, when it did not take
// it, the queue's seam gets it (nothing happens while none is set); true.
bool RouteConnect();
bool RouteVeto(const rt::Value& veto);
bool RouteData(const rt::Value& data);
bool RouteDisconnect();

// The seams as now set.
const MessagingSeams& Seams();

// Installs every seam of the queue at once, `seams` whole, and returns the
// table it replaced.
LevelTwoSeams InstallLevelTwo(const LevelTwoSeams& seams);

// Each setter installs the client's seams (nullptr: none) and returns the
// previous ones.
LevelThreeOffers SetLevelThreeOffers(LevelThreeOffers offers);
MessagingStep SetLevelThreeStart(MessagingStep seam);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SEAMS_H_
