/*
 * Keeps the name of the open id list in KV_SYSMEM cell 6 and edits the array that the named
 * variable holds in place. KV_OEL and KV_CEL only write the cell. KV_AETL and KV_DEFL read the
 * current row index first and then resolve the list through OpenList. Each does nothing further
 * when that lookup yields nullptr.
 */
#include "framework/store/id_lists.h"

#include <cstddef>
#include <utility>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/store/domain_cursor.h"
#include "runtime/compare.h"
#include "runtime/error.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// The list the open id list's variable holds (shared), or nullptr after the
// error that says why there is none.
const rt::Value* OpenList() {
  const rt::Value* list = rt::FindVariableByName(Sysmem(sysmem::kIdListName));
  // A nullptr from the lookup is passed on here without raising a second error.
  if (list == nullptr) return nullptr;
  if (!list->is_array()) {
    rt::RaiseArgumentError("array expected", {*list});
    return nullptr;
  }
  return list;
}

}  // namespace

rt::Value KV_OEL(const rt::Value& name) {
  Sysmem(sysmem::kIdListName) = name;
  return rt::Value();
}

rt::Value KV_CEL() {
  Sysmem(sysmem::kIdListName) = 0;
  return rt::Value();
}

rt::Value KV_AETL() {
  const rt::Value row = KV_EID();
  if (const rt::Value* list = OpenList()) list->Append(row);
  return rt::Value();
}

rt::Value KV_DEFL() {
  const rt::Value row = KV_EID();
  const rt::Value* found = OpenList();
  if (found == nullptr) return rt::Value();
  const rt::Value list = *found;  // held while the comparisons run
  rt::Value::ArrayData& entries = list.MutableElements();
  // Removal compacts in place, moving each kept entry down to slot `kept`. Example: {1,2,2,3,1}
  // with row 2 keeps offsets 0, 3 and 4, giving {1,3,1}.
  size_t kept = 0;
  for (size_t offset = 0; offset < entries.size(); ++offset) {
    if (rt::ValuesEqual(entries[offset], row, rt::Equality::kExact)) continue;
    if (kept != offset) entries[kept] = std::move(entries[offset]);
    ++kept;
  }
  // Cuts off the moved-from tail, so the list shrinks by the number of matches.
  entries.resize(kept);
  return rt::Value();
}

}  // namespace kv
