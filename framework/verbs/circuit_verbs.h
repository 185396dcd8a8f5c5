// The circuit verbs. With KV_FLAG3 2 (the code section) they define
// circuits, branches and resistances and set the last circuit's and
// branch's cells; with KV_FLAG3 3 KV_NEWCIRCUIT, KV_NEWBRANCH, KV_NRESIS
// and KV_MRESIS name the circuit, branch and resistance that handle the
// last veto (cells 5, 6 and 7). Any other KV_FLAG3 does nothing.
//
// A branch belongs to the circuit created last in the active server, a
// resistance to the last circuit and branch (ids 0 before any). Setters
// write into the last row of their table, whichever server owns it; an
// empty table raises the bound error. Each returns empty.
#ifndef ORBENTA_FRAMEWORK_VERBS_CIRCUIT_VERBS_H_
#define ORBENTA_FRAMEWORK_VERBS_CIRCUIT_VERBS_H_

#include "runtime/value.h"

namespace kv {

rt::Value KV_NEWCIRCUIT(const rt::Value& name);  // companion "", switch "OFF"
// 2: the last circuit's companion resistance address; 3: the last veto's
// resistance name.
rt::Value KV_MRESIS(const rt::Value& value);
rt::Value KV_MSWITCH(const rt::Value& value);   // 2: the last circuit's switch
rt::Value KV_NEWBRANCH(const rt::Value& name);  // parallel value 0, switch "OFF"
rt::Value KV_BPATO(const rt::Value& value);     // 2: the last branch's parallel value
rt::Value KV_BSWITCH(const rt::Value& value);   // 2: the last branch's switch
// Records the resistance's row only: its code is registered with KV_NEWR.
rt::Value KV_NRESIS(const rt::Value& name);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VERBS_CIRCUIT_VERBS_H_
