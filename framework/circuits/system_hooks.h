// System-event hooks: KV_KVSYS holds one list of HOOK_ROW per system event,
// events 1 to 23. An entry names a hook address (a resistance address of the
// server that registered it), that server's type number, the net it was
// registered in (the empty text for none) and that server's index (KV_AS
// when it was registered).
//
// Events 1 to 14 are data events, 15 to 20 code events, 21 to 23 veto
// events; a hook server registers each event of its kind under that event's
// fixed hook address, such as
// "Circuits\networks_data_events\Atoms_Events\atom_open" for event 1. No
// framework operation raises an event by itself: a program raises one with
// KV_SYSRUN, and while the system events switch (KV_SYSMEM cell 30, off after
// KV_ON) is on, the hooks registered for it in the caller's net run, each in
// the server that registered it. A hook answers false by calling KV_SFOFF.
//
// An event number that is not a number raises the argument error, and one
// outside 1 to 23 the bound error (BASE/1132), before any list is read;
// the operation then does nothing. None of these operations writes to the
// console.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_SYSTEM_HOOKS_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_SYSTEM_HOOKS_H_

#include "runtime/value.h"

namespace kv {

// Register the active server's hooks for the data events (1 to 14), the
// code events (15 to 20) or the veto events (21 to 23), in ascending order:
// KV_SYSADD with each event's hook address, KV_SERTYPE and the current net
// (KV_SYSMEM cell 32). REQUIRES: an active server. Return empty.
rt::Value KV_SRDATA();
rt::Value KV_SRCODE();
rt::Value KV_SRVETO();

// Appends the entry {address, type, net, KV_AS} to the list of `event`,
// the arguments stored unchanged; no duplicate check. Returns empty.
rt::Value KV_SYSADD(const rt::Value& event, const rt::Value& address, const rt::Value& type,
                    const rt::Value& net);

// Removes from the list of `event` every entry whose hook address begins
// with `address`, whose type number equals `type` and whose net name begins
// with `net`: texts compared as stored, letter case counting, an empty text
// matching every text. The others keep their order. Returns empty.
rt::Value KV_SYSDEL(const rt::Value& event, const rt::Value& address, const rt::Value& type,
                    const rt::Value& net);

// Raises `event`. With the switch off it answers true and reads nothing,
// the event number included. With it on, it walks the event's list, its
// length read again before each entry (a hook may add or remove entries),
// and runs each entry whose net name equals the active server's net
// (KV_GETNETNAME; the empty text for none), both trimmed and upper-cased:
// KV_AS set to the entry's server around KV_CALLR of its hook address, then
// the answer becomes the hook result flag (KV_SYSMEM cell 33) and the flag
// is set back to true. Answers true when no entry ran, else the flag that
// the last hook left. REQUIRES, with the switch on: an active server.
rt::Value KV_SYSRUN(const rt::Value& event);

// Turn the system events switch on, off. Return empty.
rt::Value KV_SYSON();
rt::Value KV_SYSOFF();
// The system events switch.
rt::Value KV_SYSSTATUS();

// Set the hook result flag to true, to false. Return empty.
rt::Value KV_SFON();
rt::Value KV_SFOFF();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_SYSTEM_HOOKS_H_
