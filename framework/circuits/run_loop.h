// The run loop of a framework server: KV_FIREON.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_RUN_LOOP_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_RUN_LOOP_H_

#include "runtime/value.h"

namespace kv {

// Runs the active server until its shutdown flag (server cell 16) is found
// set, and returns empty. In order:
//   1. takes the start resistance (server cell 32) once for the whole call;
//   2. runs it when it is set (a text with a character other than blanks,
//      tabs and line breaks);
//   3. performs the server's start-up, KV_SYSWORK; returns if it answers
//      false (hook servers);
//   4. returns if KV_CIRCUITS has no row at all;
//   then repeats passes. A pass runs the idle list (KV_DOEVENTS), polls the
// message table (KV_CVSER) with KV_SYSMEM cells 42, 38 and 39 holding the
// user's work area meanwhile (selected again afterwards), walks the circuits
// and ends with a shutdown test.
//
// Circuit walk: every row of KV_CIRCUITS, from row 1, the table's length
// read again before every row. A row of the active server puts its name in
// KV_SYSMEM cell 20 ("No branch" and "No resistance" in cells 21 and 22),
// runs its companion when it is set, then a shutdown test, then, when
// KV_BRANCHES has rows and the circuit's switch is on (its text, trimmed and
// upper-cased, begins with "ON"), the branch walk. After every row a set
// restart flag (server cell 17) is cleared and the walk begins again at row 1.
//
// Branch walk, over the rows of KV_BRANCHES of the active server and the
// circuit: the fire direction (server cell 18) is read at each; the branch
// name goes to cell 21; when KV_RES has rows and the branch's switch is on,
// direction 1 or 3 runs the ascending pass, then direction 2, 3 or 4 the
// descending pass. A set restart flag after a row ends the walk (the flag
// stays for the circuit walk).
//
// Ascending pass, over the rows of KV_RES of the active server, circuit and
// branch, from row 1 (the length read again before every row): the name goes
// to cell 22; then a shutdown test, the companion, a shutdown test, the
// resistance "Circuits\" + circuit + "\" + branch + "\" + resistance name
// (as stored), a shutdown test, the companion, a shutdown test, KV_DOEVENTS,
// a shutdown test. Descending pass, from the length counted at its start
// down to row 1: the name to cell 22, the start resistance taken in step 1,
// the resistance, the companion, KV_DOEVENTS, a shutdown test. After every
// row of either pass a set restart flag ends the pass.
//
// A shutdown test that finds the flag set returns at once; so does one that
// finds no active server (KV_AS names no row of KV_SERVERS), after raising
// the bound error, as KV_FIREON itself does then before anything runs.
// Every row test
// and flag test reads KV_AS at that moment: code that leaves another server
// active turns the rest of the loop to that server. The loop's copies are
// the start resistance and the cells of the row being visited. It catches
// nothing: errors raised by the code it runs go to the error hook.
rt::Value KV_FIREON();

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_RUN_LOOP_H_
