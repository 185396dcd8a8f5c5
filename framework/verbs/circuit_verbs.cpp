/*
 * Builds the circuit, branch and resistance tables of the active server and, in the veto section,
 * names the circuit, branch and resistance that handle the last veto. Every verb reads Flag3() and
 * acts in at most one section. Creators take a fresh id with NextId; the tests show it bumps the
 * server's counter before returning it. They read parent ids with Counter, which leaves the
 * counter as it is. Setters go through SetLastCell on the table's last row. A creator shows its
 * new row only when the trace is on.
 */
#include "framework/verbs/circuit_verbs.h"

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/core/trace.h"

namespace kv {

using flag_mode::kCodeSection;
using flag_mode::kVetoSection;

rt::Value KV_NEWCIRCUIT(const rt::Value& name) {
  if (Flag3() == kCodeSection) {
    // The circuit counter bumped here is the one KV_NEWBRANCH and KV_NRESIS later read as their
    // parent. With the counter at 1 this circuit takes id 2, and a branch made next gets circuit
    // id 2.
    const rt::Value id = NextId(server_row::kCircuitCounter);
    const rt::Value row =
        AppendRow(var::kCircuits, {StateVar(var::kActiveServer), id, name, "", "OFF"});
    if (TraceOn()) {
      ShowTrace(" Creating New CIRCUIT...",
                {{" CIRCUIT NAME       : ", row.At(circuit_row::kName), Field::kText},
                 {" CIRCUIT ID         : ", row.At(circuit_row::kCircuitId), Field::kNumber}});
    }
  }
  // Flag3() is read again here. With the veto section the name goes into the last veto row, and no
  // circuit row is made.
  if (Flag3() == kVetoSection) SetLastCell(var::kVetos, veto_row::kCircuitName, name);
  return rt::Value();
}

rt::Value KV_MRESIS(const rt::Value& value) {
  // In the code section this writes the last circuit's companion cell. In the veto section it
  // writes the same resistance-name cell as KV_NRESIS, so the later of the two calls wins.
  if (Flag3() == kCodeSection) SetLastCell(var::kCircuits, circuit_row::kCompanionAddress, value);
  if (Flag3() == kVetoSection) SetLastCell(var::kVetos, veto_row::kResistanceName, value);
  return rt::Value();
}

rt::Value KV_MSWITCH(const rt::Value& value) {
  if (Flag3() == kCodeSection) SetLastCell(var::kCircuits, circuit_row::kSwitch, value);
  return rt::Value();
}

rt::Value KV_NEWBRANCH(const rt::Value& name) {
  if (Flag3() == kCodeSection) {
    const rt::Value id = NextId(server_row::kBranchCounter);
    const rt::Value row = AppendRow(
        var::kBranches,
        {StateVar(var::kActiveServer), Counter(server_row::kCircuitCounter), id, name, 0, "OFF"});
    if (TraceOn()) {
      ShowTrace(" Creating New BRANCH...",
                {{" BRANCH NAME       : ", row.At(branch_row::kName), Field::kText},
                 {" BRANCH ID         : ", row.At(branch_row::kBranchId), Field::kNumber}});
    }
  }
  if (Flag3() == kVetoSection) SetLastCell(var::kVetos, veto_row::kBranchName, name);
  return rt::Value();
}

rt::Value KV_BPATO(const rt::Value& value) {
  if (Flag3() == kCodeSection) SetLastCell(var::kBranches, branch_row::kParallel, value);
  return rt::Value();
}

rt::Value KV_BSWITCH(const rt::Value& value) {
  if (Flag3() == kCodeSection) SetLastCell(var::kBranches, branch_row::kSwitch, value);
  return rt::Value();
}

rt::Value KV_NRESIS(const rt::Value& name) {
  if (Flag3() == kCodeSection) {
    const rt::Value id = NextId(server_row::kResistanceCounter);
    const rt::Value row =
        AppendRow(var::kRes, {StateVar(var::kActiveServer), Counter(server_row::kCircuitCounter),
                              Counter(server_row::kBranchCounter), id, name});
    if (TraceOn()) {
      ShowTrace(
          " Creating New RESISTANCE...",
          {{" RESISTANCE NAME       : ", row.At(resistance_row::kName), Field::kText},
           {" RESISTANCE ID         : ", row.At(resistance_row::kResistanceId), Field::kNumber}});
    }
  }
  if (Flag3() == kVetoSection) SetLastCell(var::kVetos, veto_row::kResistanceName, name);
  return rt::Value();
}

}  // namespace kv
