// The link verbs: vetos and channels (KV_FLAG3 3) and connections
// (KV_FLAG3 4). Any other KV_FLAG3 does nothing. Setters write into the
// last row of their table, whichever server owns it; an empty table raises
// the bound error. Each returns empty.
#ifndef ORBENTA_FRAMEWORK_VERBS_LINK_VERBS_H_
#define ORBENTA_FRAMEWORK_VERBS_LINK_VERBS_H_

#include "runtime/value.h"

namespace kv {

// A veto: type, circuit, branch and resistance names hold no value yet.
rt::Value KV_NEWVETO(const rt::Value& name);
rt::Value KV_VTYPE(const rt::Value& type);
// A channel: type, atom, shell and subshell names hold no value yet.
rt::Value KV_NEWCHANNEL(const rt::Value& name);
rt::Value KV_CHTYPE(const rt::Value& type);

// A connection: cells 4 to 12 the number 0, cell 13 an empty list.
rt::Value KV_NEWCONNECTION(const rt::Value& name);
rt::Value KV_CONTYPE(const rt::Value& type);
// Cell 4 + k of the last connection := value (k: 1 input channel, 2 output
// channel, 5 atom, 6 shell, 7 subshell, 8 variable). A k that puts the cell
// outside the row raises the bound error.
rt::Value KV_CONSET(const rt::Value& value, const rt::Value& k);
// Appends the name to the last connection's list of target servers.
rt::Value KV_CONSERVER(const rt::Value& server_name);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_VERBS_LINK_VERBS_H_
