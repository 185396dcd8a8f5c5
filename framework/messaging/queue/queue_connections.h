// The connection ids a server takes messages for on server level 2: its
// accepted list (server cell 29) holds the ids of the connect records it
// appended as sender and of those it accepted as target.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_CONNECTIONS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_CONNECTIONS_H_

#include "runtime/value.h"

namespace kv {

// True when an entry of the active server's accepted list is the number
// `id`; false otherwise: for an empty list, and for an id that is not a
// number.
rt::Value KV_VSL2ICA(const rt::Value& id);

// Removes every entry that is the number `id` from the active server's accepted list,
// then marks connect record `id` of "KV2.DBF" deleted under its record lock
// ("Lock Process Failed" on the console when it is refused after all) and
// goes back to the record that was current. The poll calls it with the
// table open; called without, it opens and closes the table itself, so that
// no table of the program's own is touched. Returns empty.
rt::Value KV_VSL2DFCA(const rt::Value& id);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_QUEUE_QUEUE_CONNECTIONS_H_
