// The vessel and reaction verbs. A vessel is defined with KV_FLAG below 4
// and KV_FLAG2 1, then filled by KV_NEWATOM with KV_FLAG 2 (matter_verbs.h);
// a reaction is defined by KV_NEWREACTION and filled by KV_NEWRITEM, or by
// KV_NEWVESSEL, KV_NEWATOM and KV_NEWSHELL with KV_FLAG2 2 (items of type 1,
// 2 and 3). KV_NEWSUBSHELL adds no item: a subshell item (type 4) comes only
// from KV_NEWRITEM. Each returns empty.
#ifndef ORBENTA_FRAMEWORK_VERBS_VESSEL_VERBS_H_
#define ORBENTA_FRAMEWORK_VERBS_VESSEL_VERBS_H_

#include "runtime/value.h"

namespace kv {

// With KV_FLAG below 4: KV_FLAG2 1 defines a vessel, KV_FLAG2 2 adds a
// vessel item (type 1) to the last reaction.
rt::Value KV_NEWVESSEL(const rt::Value& name);

// A new reaction, whatever the flags.
rt::Value KV_NEWREACTION(const rt::Value& name);

// An item of `type` (1 vessel, 2 atom, 3 shell, 4 subshell) in the last
// reaction of the active server, whatever the flags; the counter is not
// advanced. With the trace on the type must be a number.
rt::Value KV_NEWRITEM(const rt::Value& name, const rt::Value& type);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VERBS_VESSEL_VERBS_H_
