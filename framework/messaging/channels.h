// Channels: the input channel a server receives data through, and opening
// a channel's subshell into the electron domain and closing or clearing it.
#ifndef ORBENTA_FRAMEWORK_MESSAGING_CHANNELS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_CHANNELS_H_

#include "runtime/value.h"

namespace kv {

// The active server's input channel name (server cell 21) := name,
// unchanged and unchecked; data sent in process goes to the server's first
// channel whose name begins with it. Returns empty.
rt::Value KV_SICH(const rt::Value& name);

// Opens the FIRST channel of the active server whose name begins with
// `name`, upper-cased, not trimmed: selects its atom, shell and subshell
// names (KV_SELECT 1 to 3) and loads that subshell (KV_LOADSUBSHELL), so
// that its electrons, received data blocks among them, form the electron
// domain. True; false, with nothing changed, when no channel matches. A
// channel whose names were never set makes the load raise the argument
// error.
rt::Value KV_OPCH(const rt::Value& name);

// Stores the named variables back into the open subshell and empties the
// electron domain (KV_UPLOADSUBSHELL). Returns empty.
rt::Value KV_CLOSECH();

// Deletes every electron of the electron domain (KV_DAAE), so that after
// opening the input channel the received data blocks go with the channel's
// other electrons. Returns empty.
rt::Value KV_CLEARCH();

// Data received by the active server: its FIRST channel whose name begins
// with its input channel name (server cell 21), upper-cased, nothing
// trimmed, takes it. The atom, shell and subshell ids of the channel's
// names are looked up among the rows of every server (FIRST rows, names
// upper-cased and compared by prefix; an id not found and those after it
// stay empty), the server's electron counter grows by one and KV_VARS gets
// the electron {KV_AS, the three ids, the new counter, 2, "DATA_BLOCK",
// data}, data as passed (a list is shared). No matching channel: nothing is
// stored.
void StoreReceivedData(const rt::Value& data);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_CHANNELS_H_
