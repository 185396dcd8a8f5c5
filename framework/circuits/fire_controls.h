// The firing controls: what generated code calls, mostly from inside its
// resistances, to steer the run loop (framework/circuits/run_loop.h) of the active
// server. Each acts on the active server's row (KV_AS at least 1; without
// it, reading the row raises the bound error) and none writes to the console.
//
// The working circuit (server cell 19) and the working branch (cell 20) are
// row numbers into the whole of KV_CIRCUITS and KV_BRANCHES, 0 for none. The
// setters write into the row that the number names without testing its
// server again; with none selected they change nothing, and the getters of
// the working branch answer empty.
#ifndef ORBENTA_FRAMEWORK_CIRCUITS_FIRE_CONTROLS_H_
#define ORBENTA_FRAMEWORK_CIRCUITS_FIRE_CONTROLS_H_

#include "runtime/value.h"

namespace kv {

// Shutdown flag (cell 16) := true; nothing clears it. Restart flag (cell
// 17) := true; the loop's circuit walk clears it. Each returns empty.
rt::Value KV_SHUTDOWN();
rt::Value KV_RESTART();

// Fire direction (cell 18) := 1 (ascending), 2 (descending), 3 (ascending
// then descending), 4 (descending, as 2). Each returns empty.
rt::Value KV_SDDOWN();
rt::Value KV_SDUP();
rt::Value KV_SDDU();
rt::Value KV_SDUD();

// Start resistance (cell 32) := `address`, unchanged; a loop already
// running keeps the one it started with. Returns empty.
rt::Value KV_SMSR(const rt::Value& address);

// Working circuit := the first row of KV_CIRCUITS of the active server whose
// name equals `name`, both trimmed and upper-cased (exact); unchanged when no
// row does. KV_EWCIRCUIT: working circuit := 0. Each returns empty.
rt::Value KV_WCIRCUIT(const rt::Value& name);
rt::Value KV_EWCIRCUIT();

// With a working circuit: its companion address := `address`, unchanged;
// its switch := "ON" / "OFF". Each returns empty.
rt::Value KV_SMRES(const rt::Value& address);
rt::Value KV_SMSON();
rt::Value KV_SMSOFF();

// With a working circuit: working branch := the first row of KV_BRANCHES of
// the active server and the working circuit's id whose name equals `name`,
// both trimmed and upper-cased (exact); unchanged when no row does.
// KV_EWBRANCH: working branch := 0. Each returns empty.
rt::Value KV_WBRANCH(const rt::Value& name);
rt::Value KV_EWBRANCH();

// With a working branch: its switch := "ON" / "OFF"; its parallel value :=
// `value`. Each returns empty.
rt::Value KV_SSON();
rt::Value KV_SSOFF();
rt::Value KV_SPARALLEL(const rt::Value& value);

// The working branch's switch and parallel value; empty without one.
rt::Value KV_GBSS();
rt::Value KV_GPARALLEL();

// The names being fired, as stored (KV_SYSMEM cells 20, 21 and 22; the
// number 0 before anything was fired).
rt::Value KV_GACIRCUIT();
rt::Value KV_GABRANCH();
rt::Value KV_GARES();

// These do nothing and return empty; KV_SIC ignores its value.
rt::Value KV_MEFIREON();
rt::Value KV_REPSTART();
rt::Value KV_REPEND();
rt::Value KV_SIC(const rt::Value& ignored);

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CIRCUITS_FIRE_CONTROLS_H_
