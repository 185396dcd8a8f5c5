/*
 * Defines the twelve counter getters, each a single Counter call with the server_row cell of its
 * kind, cells 4 through 15 in cell order; the class and object counters, cells 33 and 34, get no
 * getter here.
 */
#include "framework/core/counters.h"

#include "framework/core/layout.h"
#include "framework/core/rows.h"

namespace kv {

rt::Value KV_AC() { return Counter(server_row::kAtomCounter); }
rt::Value KV_SC() { return Counter(server_row::kShellCounter); }
rt::Value KV_SSC() { return Counter(server_row::kSubshellCounter); }
rt::Value KV_EC() { return Counter(server_row::kElectronCounter); }
rt::Value KV_VC() { return Counter(server_row::kVesselCounter); }
rt::Value KV_RC() { return Counter(server_row::kReactionCounter); }
rt::Value KV_CC() { return Counter(server_row::kCircuitCounter); }
rt::Value KV_BC() { return Counter(server_row::kBranchCounter); }
// Cell 12 is the resistance counter of the server row, not the KV_RESISTANCES table of code rows.
rt::Value KV_RESC() { return Counter(server_row::kResistanceCounter); }
rt::Value KV_VETOSC() { return Counter(server_row::kVetoCounter); }
rt::Value KV_CHC() { return Counter(server_row::kChannelCounter); }
rt::Value KV_CONC() { return Counter(server_row::kConnectionCounter); }

}  // namespace kv
