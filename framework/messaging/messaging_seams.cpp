#include "framework/messaging/messaging_seams.h"

#include <utility>

#include "framework/messaging/server_level.h"

namespace kv {
namespace {

MessagingSeams& MutableSeams() {
  static MessagingSeams seams;
  return seams;
}

template <typename Seam>
Seam Replace(Seam MessagingSeams::*member, Seam seam) {
  return std::exchange(MutableSeams().*member, seam);
}

}  // namespace

// Each seam is read when it is needed: the client's code, which the offer
// may run, could set another queue.
bool RouteConnect() {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.connect;
  if (offer != nullptr && offer()) return true;
  if (const MessagingStep queue = Seams().connect) queue();
  return true;
}

bool RouteVeto(const rt::Value& veto) {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.veto;
  if (offer != nullptr && offer(veto)) return true;
  if (const LevelTwoSend queue = Seams().veto) queue(veto);
  return true;
}

bool RouteData(const rt::Value& data) {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.data;
  if (offer != nullptr && offer(data)) return true;
  if (const LevelTwoSend queue = Seams().data) queue(data);
  return true;
}

bool RouteDisconnect() {
  if (!OnServerLevelTwo()) return false;
  const auto offer = Seams().level_three.disconnect;
  if (offer != nullptr && offer()) return true;
  if (const MessagingStep queue = Seams().disconnect) queue();
  return true;
}

const MessagingSeams& Seams() { return MutableSeams(); }

MessagingStep SetLevelTwoConnect(MessagingStep seam) {
  return Replace(&MessagingSeams::connect, seam);
}
LevelTwoSend SetLevelTwoVeto(LevelTwoSend seam) { return Replace(&MessagingSeams::veto, seam); }
LevelTwoSend SetLevelTwoData(LevelTwoSend seam) { return Replace(&MessagingSeams::data, seam); }
MessagingStep SetLevelTwoDisconnect(MessagingStep seam) {
  return Replace(&MessagingSeams::disconnect, seam);
}
MessagingStep SetLevelTwoAccept(MessagingStep seam) {
  return Replace(&MessagingSeams::accept, seam);
}
MessagingStep SetLevelTwoRefuse(MessagingStep seam) {
  return Replace(&MessagingSeams::refuse, seam);
}
LevelThreeOffers SetLevelThreeOffers(LevelThreeOffers offers) {
  return Replace(&MessagingSeams::level_three, offers);
}
MessagingStep SetLevelThreeStart(MessagingStep seam) {
  return Replace(&MessagingSeams::level_three_start, seam);
}

}  // namespace kv
