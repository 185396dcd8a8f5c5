/*
 * Holds the one process-wide set of messaging seams, read through Seams and swapped by the install
 * and set functions, each of which returns what it replaced. The sends call the four Route
 * functions. Off level 2 these return false. On level 2 they offer the request to the level-3
 * client first and fall back to the level-two queue seam only when the offer declines or is
 * absent.
 */
#include "framework/messaging/messaging_seams.h"

#include <utility>

#include "framework/core/servers.h"

namespace kv {
namespace {

MessagingSeams& MutableSeams() {
  // A function-local static, constructed on first call, so the seams exist whenever any route or
  // setter first asks for them.
  static MessagingSeams seams;
  return seams;
}

template <typename Seam>
Seam Replace(Seam MessagingSeams::*member, Seam seam) {
  // std::exchange stores the new seam and hands back the old one, which lets a caller restore it
  // later.
  return std::exchange(MutableSeams().*member, seam);
}

}  // namespace

// Each seam is read when it is needed: the client's code, which the offer
// may run, could set another queue.
bool RouteConnect() {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.connect;
  if (offer != nullptr && offer()) return true;
  if (const MessagingStep queue = Seams().level_two.connect) queue();
  // Returns true even when no queue seam is installed: on level 2 the send is always consumed here
  // and never falls through to the in-process path.
  return true;
}

bool RouteVeto(const rt::Value& veto) {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.veto;
  if (offer != nullptr && offer(veto)) return true;
  if (const LevelTwoSend queue = Seams().level_two.veto) queue(veto);
  return true;
}

bool RouteData(const rt::Value& data) {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.data;
  if (offer != nullptr && offer(data)) return true;
  if (const LevelTwoSend queue = Seams().level_two.data) queue(data);
  return true;
}

bool RouteDisconnect() {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.disconnect;
  if (offer != nullptr && offer()) return true;
  if (const MessagingStep queue = Seams().level_two.disconnect) queue();
  return true;
}

const MessagingSeams& Seams() { return MutableSeams(); }

LevelTwoSeams InstallLevelTwo(const LevelTwoSeams& seams) {
  LevelTwoSeams previous = Replace(&MessagingSeams::level_two, seams);
  // The one the server table calls, whoever set it there.
  previous.registrar = SetLevelTwoRegistrar(seams.registrar);
  // Passing this result back to InstallLevelTwo restores both the stored seams and the server
  // table's registrar.
  return previous;
}
LevelThreeOffers SetLevelThreeOffers(LevelThreeOffers offers) {
  return Replace(&MessagingSeams::level_three, offers);
}
MessagingStep SetLevelThreeStart(MessagingStep seam) {
  return Replace(&MessagingSeams::level_three_start, seam);
}

}  // namespace kv
