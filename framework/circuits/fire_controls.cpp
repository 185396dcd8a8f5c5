/*
 * Firing controls for the active server. The switch setters go through SetActiveSwitch. The
 * working-circuit and working-branch setters and getters go through WorkingRow, which turns a
 * server cell holding a row number into that row of the whole KV_CIRCUITS or KV_BRANCHES table.
 * For 0 it answers nullptr, so nothing is written or read. The current firing names come straight
 * from KV_SYSMEM, and four calls do nothing.
 */
#include "framework/circuits/fire_controls.h"

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace kv {
namespace {

// Sets one of the active server's switches that steer firing.
rt::Value SetFiringCell(ServerSwitch cell, const rt::Value& value) {
  SetActiveSwitch(cell, value);
  return rt::Value();
}

// The row of the framework table `table` that the active server's working
// cell `cell` names, or nullptr when that cell is 0. A number that names no
// row raises the bound error, and a value that is not a number the argument
// error; either way nullptr.
const rt::Value* WorkingRow(const VarName& table, int cell) {
  const double number = ActiveServerRow().At(cell).number();
  if (number == 0) return nullptr;
  const rt::Value& rows = StateVar(table);
  // The number counts rows of the whole table, not only the active server's rows, so the row found
  // may belong to another server.
  return rt::ElementOrRaise(rows, ToIndex(number));
}

// Sets cell `cell` of the working row of `table` (see WorkingRow).
rt::Value SetWorkingCell(const VarName& table, int working_cell, int cell, const rt::Value& value) {
  if (const rt::Value* row = WorkingRow(table, working_cell)) SetCell(table, *row, cell, value);
  return rt::Value();
}

rt::Value WorkingBranchCell(int cell) {
  const rt::Value* row = WorkingRow(var::kBranches, server_row::kWorkingBranch);
  // With no working branch the getters answer empty rather than raising.
  return row == nullptr ? rt::Value() : row->At(cell);
}

}  // namespace

rt::Value KV_SHUTDOWN() { return SetFiringCell(ServerSwitch::kShutdown, true); }
rt::Value KV_RESTART() { return SetFiringCell(ServerSwitch::kRestart, true); }

rt::Value KV_SDDOWN() {
  return SetFiringCell(ServerSwitch::kFireDirection, fire_direction::kAscending);
}
rt::Value KV_SDUP() {
  return SetFiringCell(ServerSwitch::kFireDirection, fire_direction::kDescending);
}
rt::Value KV_SDDU() {
  return SetFiringCell(ServerSwitch::kFireDirection, fire_direction::kAscendingThenDescending);
}
rt::Value KV_SDUD() {
  return SetFiringCell(ServerSwitch::kFireDirection, fire_direction::kDescendingAlias);
}

rt::Value KV_SMSR(const rt::Value& address) {
  return SetFiringCell(ServerSwitch::kStartResistance, address);
}

rt::Value KV_WCIRCUIT(const rt::Value& name) {
  // The active server is passed as the owner filter, and Pick::kFirst keeps the earliest match.
  // found is 1-based over the whole table: for example, server 2's "Alpha" is row 4, after server
  // 1's two circuits and server 2's "Gamma".
  const size_t found = FindNamed(StateVar(var::kCircuits), circuit_row::kName, name,
                                 kExactTrimmedUpper, Pick::kFirst, &StateVar(var::kActiveServer));
  // When no row matches, the working circuit keeps its old value rather than dropping to 0.
  if (found != 0) SetFiringCell(ServerSwitch::kWorkingCircuit, found);
  return rt::Value();
}

rt::Value KV_EWCIRCUIT() { return SetFiringCell(ServerSwitch::kWorkingCircuit, 0); }

rt::Value KV_SMRES(const rt::Value& address) {
  return SetWorkingCell(var::kCircuits, server_row::kWorkingCircuit, circuit_row::kCompanionAddress,
                        address);
}

rt::Value KV_SMSON() {
  return SetWorkingCell(var::kCircuits, server_row::kWorkingCircuit, circuit_row::kSwitch, "ON");
}

rt::Value KV_SMSOFF() {
  return SetWorkingCell(var::kCircuits, server_row::kWorkingCircuit, circuit_row::kSwitch, "OFF");
}

rt::Value KV_WBRANCH(const rt::Value& name) {
  const rt::Value* circuit = WorkingRow(var::kCircuits, server_row::kWorkingCircuit);
  // Without a working circuit there is nothing to search, so the working branch stays as it was.
  if (circuit == nullptr) return rt::Value();
  // A branch must carry this circuit id exactly and belong to the active server. A branch with the
  // same name under another circuit is passed over.
  const rt::Value circuit_id = circuit->At(circuit_row::kCircuitId);
  const rt::Value& server = StateVar(var::kActiveServer);
  const size_t found = FindRow(StateVar(var::kBranches), Pick::kFirst, [&](const rt::Value& row) {
    return OfServer(row, &server) &&
           rt::ValuesEqual(row.At(branch_row::kCircuitId), circuit_id, rt::Equality::kExact) &&
           NameMatches(row.At(branch_row::kName), name, kExactTrimmedUpper);
  });
  if (found != 0) SetFiringCell(ServerSwitch::kWorkingBranch, found);
  return rt::Value();
}

rt::Value KV_EWBRANCH() { return SetFiringCell(ServerSwitch::kWorkingBranch, 0); }

rt::Value KV_SSON() {
  return SetWorkingCell(var::kBranches, server_row::kWorkingBranch, branch_row::kSwitch, "ON");
}

rt::Value KV_SSOFF() {
  return SetWorkingCell(var::kBranches, server_row::kWorkingBranch, branch_row::kSwitch, "OFF");
}

rt::Value KV_SPARALLEL(const rt::Value& value) {
  return SetWorkingCell(var::kBranches, server_row::kWorkingBranch, branch_row::kParallel, value);
}

rt::Value KV_GBSS() { return WorkingBranchCell(branch_row::kSwitch); }
rt::Value KV_GPARALLEL() { return WorkingBranchCell(branch_row::kParallel); }

// These read KV_SYSMEM directly and do not touch the active server's row.
rt::Value KV_GACIRCUIT() { return Sysmem(sysmem::kFiringCircuit); }
rt::Value KV_GABRANCH() { return Sysmem(sysmem::kFiringBranch); }
rt::Value KV_GARES() { return Sysmem(sysmem::kFiringResistance); }

rt::Value KV_MEFIREON() { return rt::Value(); }
rt::Value KV_REPSTART() { return rt::Value(); }
rt::Value KV_REPEND() { return rt::Value(); }
rt::Value KV_SIC(const rt::Value&) { return rt::Value(); }

}  // namespace kv
