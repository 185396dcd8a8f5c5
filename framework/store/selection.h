// The active atom, shell and subshell names of the variable store's working
// set: KV_SYSMEM cells 1 to 3, which the subshell loading and the channels
// look up.
#ifndef ORBENTA_FRAMEWORK_STORE_SELECTION_H_
#define ORBENTA_FRAMEWORK_STORE_SELECTION_H_

#include "runtime/value.h"

namespace kv {

// Kind 1 stores `name` as the active atom name, 2 as the active shell name,
// 3 as the active subshell name, as given (untrimmed, own case); any other
// kind changes nothing. A kind that is not a number raises the run time's
// argument error for comparing it. Returns empty.
rt::Value KV_SELECT(const rt::Value& kind, const rt::Value& name);

// The active atom, shell and subshell names as stored (0 before the first
// selection).
rt::Value KV_GAAN();
rt::Value KV_GASN();
rt::Value KV_GASSN();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_STORE_SELECTION_H_
