/*
 * Appends rows for new vessels, reactions and reaction items to their tables, each row keyed by
 * the active server, and shows the new row's cells when tracing is on. Vessel and reaction ids
 * come from counters kept per server. An item carries the reaction counter's current value, the
 * same counter that KV_NEWREACTION draws ids from.
 */
#include "framework/verbs/vessel_verbs.h"

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"

namespace kv {

rt::Value KV_NEWVESSEL(const rt::Value& name) {
  // At kMatterClosed or any higher flag, nothing is added in either mode.
  if (Flag() >= flag_mode::kMatterClosed) return rt::Value();
  if (Flag2() == flag_mode::kDefine) {
    // The vessel's id is drawn from the server's vessel counter.
    const rt::Value id = NextId(server_row::kVesselCounter);
    const rt::Value row = AppendRow(var::kVessels, {StateVar(var::kActiveServer), id, name});
    if (TraceOn()) {
      ShowTrace(
          " Creating New VESSEL...",
          {{" VESSEL NAME                : ", row.At(vessel_row::kName), Field::kText},
           {" VESSEL ID                  : ", row.At(vessel_row::kVesselId), Field::kNumber}});
    }
  } else if (Flag2() == flag_mode::kReactionItems) {
    // In item mode the name becomes a vessel-type item rather than a new vessel.
    KV_NEWRITEM(name, reaction_item_row::kTypeVessel);
  }
  return rt::Value();
}

rt::Value KV_NEWREACTION(const rt::Value& name) {
  const rt::Value id = NextId(server_row::kReactionCounter);
  const rt::Value row = AppendRow(var::kReactions, {StateVar(var::kActiveServer), id, name});
  if (TraceOn()) {
    ShowTrace(
        " Creating New REACTION...",
        {{" REACTION NAME             : ", row.At(reaction_row::kName), Field::kText},
         {" REACTION ID               : ", row.At(reaction_row::kReactionId), Field::kNumber}});
  }
  return rt::Value();
}

rt::Value KV_NEWRITEM(const rt::Value& name, const rt::Value& type) {
  const rt::Value row =
      AppendRow(var::kReactionItems,
                {StateVar(var::kActiveServer), Counter(server_row::kReactionCounter), type, name});
  if (TraceOn()) {
    using namespace reaction_item_row;
    ShowTrace(" Adding Item to REACTION...",
              {{" ITEM TYPE           : ", row.At(kItemType), Field::kNumber},
               {" ITEM NAME           : ", row.At(kItemName), Field::kText},
               {" REACTION ID         : ", row.At(kReactionId), Field::kNumber}});
  }
  return rt::Value();
}

}  // namespace kv
