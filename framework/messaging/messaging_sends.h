// The sending side of messaging between servers: selecting a connection,
// connecting to the servers it lists, sending vetos and data to them, and
// disconnecting. All work on the active server KV_AS.
//
// In process (any server level but 2) a send runs each target's handlers
// inside the call: for each target it notes KV_AS, makes the target active,
// sets the target's request cells, calls the handler's code through
// KV_CALLR and makes the noted server active again, also when the handler
// itself selects, connects or sends. A veto's handler address is
// "Circuits\" + circuit + "\" + branch + "\" + resistance (cells 5 to 7 of
// its VETO_ROW, as stored); a veto whose three names are not all texts
// raises the argument error of joining them and calls nothing unless the
// hook answers with a text, which then stands for the part joined so far.
//
// The peer list, KV_SYSMEM cell 24, holds the target names. A name that
// reaches no server is skipped; a target without a matching veto gets no
// call for that step. A peer list or name that a lookup has to upper-case
// and that is not a text raises the argument error at each comparison.
//
// On level 2 the four sends leave the process: each is offered to the
// level-3 client, then given to the queue (RouteConnect and its like in
// framework/messaging/messaging_seams.h).
#ifndef ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SENDS_H_
#define ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SENDS_H_

#include "runtime/value.h"

namespace kv {

// Selects the FIRST connection, of any server, whose atom, shell, subshell
// and variable names (cells 9 to 12) each begin with the argument of their
// place, upper-cased, nothing trimmed; cells 10 to 12 are tested only while
// the cells before them match. KV_SYSMEM cell 23 := its row number, and the
// result is true; false when none matches (cell 23 keeps its value). A
// connection cell still holding its initial 0 raises the argument error
// when it is compared.
rt::Value KV_SCC(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                 const rt::Value& variable);

// Cell 24 := the selected connection's target list itself (its cell 13,
// shared: KV_CONSERVER on that row also extends the peer list); cells 25 to
// 27 := the active server's name, type and eigenvalue, as stored. With no
// connection selected (cell 23 is 0) it raises the bound error and changes
// nothing. Then, in process: for each name of that list, in order, the
// FIRST server whose name equals it, both trimmed and upper-cased, gets
// request type 1 (server cell 25) and its receive veto handler runs: the
// LAST veto of that server whose name begins with the server's receive
// veto name (cell 23), upper-cased, so an empty receive veto name takes its
// last veto. A handler that replaces cell 24 does not change this walk. The
// accepted flags are not touched. Returns empty.
rt::Value KV_CCONNECT();

// When KV_CONACC() is false, returns false and does nothing else.
// Otherwise, in process, two passes over the peer list, each reading cell
// 24 afresh, so that what the first pass's handlers left there is what the
// second walks; a target is the FIRST server whose name begins with the
// peer name, upper-cased, not trimmed:
//   1. each target's request type := 3 and its received veto name (server
//      cell 26) := veto, then its receive veto handler runs;
//   2. each target's LAST veto whose name begins with `veto`, upper-cased,
//      runs.
// Returns empty.
rt::Value KV_CSV(const rt::Value& veto);

// When KV_CONACC() is false, returns false. Otherwise, in process, two
// passes as KV_CSV's:
//   1. each target's request type := 2 (cell 26 untouched), then its
//      receive veto handler runs;
//   2. with the target active, its FIRST channel whose name begins with the
//      target's input channel name (server cell 21), upper-cased, receives
//      the data: the atom, shell and subshell ids of the channel's names
//      are looked up among the rows of every server (FIRST rows, names
//      upper-cased and compared by prefix; an id not found and those after
//      it stay empty), the target's electron counter grows by one and
//      KV_VARS gets the electron {target, the three ids, the new counter,
//      2, "DATA_BLOCK", data}, data exactly as passed (a list is shared).
//      No matching channel: nothing is stored for that target.
// Returns empty.
rt::Value KV_CSD(const rt::Value& data);

// In process: cells 23 and 24 := the number 0, so later sends reach nobody
// and KV_CCONNECT raises the bound error until KV_SCC selects again. No
// handler runs and the accepted flag stays. Returns empty.
rt::Value KV_CDISCONNECT();

// Whether the active server may send: its accepted flag (server cell 22)
// in process; true on level 2.
rt::Value KV_CONACC();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_MESSAGING_MESSAGING_SENDS_H_
