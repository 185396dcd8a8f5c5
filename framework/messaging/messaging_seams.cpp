#include "framework/messaging/messaging_seams.h"

#include <utility>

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
MessagingStep SetLevelThreeStart(MessagingStep seam) {
  return Replace(&MessagingSeams::level_three_start, seam);
}

}  // namespace kv
