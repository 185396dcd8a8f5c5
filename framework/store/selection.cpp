/*
 * Stores and reads the active atom, shell and subshell names in KV_SYSMEM cells 1 to 3.
 */
#include "framework/store/selection.h"

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "runtime/compare.h"

namespace kv {

rt::Value KV_SELECT(const rt::Value& kind, const rt::Value& name) {
  // The kind is compared with each cell number in turn, and the first equal one takes the name, so
  // kind 2 writes cell 2.
  for (const int cell : {sysmem::kActiveAtom, sysmem::kActiveShell, sysmem::kActiveSubshell}) {
    if (rt::ValuesEqual(kind, cell, rt::Equality::kExact)) {
      Sysmem(cell) = name;
      break;
    }
  }
  return rt::Value();
}

rt::Value KV_GAAN() { return Sysmem(sysmem::kActiveAtom); }
rt::Value KV_GASN() { return Sysmem(sysmem::kActiveShell); }
rt::Value KV_GASSN() { return Sysmem(sysmem::kActiveSubshell); }

}  // namespace kv
