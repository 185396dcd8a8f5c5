#include "framework/circuits/vessels.h"

#include <array>
#include <cstddef>

#include "framework/circuits/cursors.h"
#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/state.h"
#include "framework/store/selection.h"
#include "runtime/compare.h"

namespace kv {
namespace {

// The lists of the active reaction, by item type 1 to 4.
constexpr std::array<CursorList, 4> kItemLists = {
    cursor_list::kReactionVessels, cursor_list::kReactionAtoms, cursor_list::kReactionShells,
    cursor_list::kReactionSubshells};

// The id of the LAST row of `server` in `table` whose name begins with
// `name`, both trimmed and upper-cased; 0 when none matches. Vessel and
// reaction rows keep the server in cell 1, the id in cell 2, the name in 3.
rt::Value LastIdNamed(const VarName& table, const rt::Value& name, const rt::Value& server) {
  static_assert(vessel_row::kVesselId == reaction_row::kReactionId);
  static_assert(vessel_row::kName == reaction_row::kName);
  const rt::Value rows = StateVar(table);
  const size_t row =
      FindNamed(rows, vessel_row::kName, name, kPrefixTrimmedUpper, Pick::kLast, &server);
  return row == 0 ? rt::Value(0) : rows.At(row).At(vessel_row::kVesselId);
}

// Calls `take(row)` for every row of `table` that belongs to `id` (cell 2)
// and `server`, in table order. The length is read again at each row, as the
// hook answering a failed comparison may change the table.
template <typename Take>
void ForRowsOf(const VarName& table, const rt::Value& id, const rt::Value& server, Take&& take) {
  static_assert(vessel_atom_row::kVesselId == reaction_item_row::kReactionId);
  const rt::Value rows = StateVar(table);
  for (size_t number = 1; number <= rows.Len(); ++number) {
    const rt::Value row = rows.At(number);
    if (rt::ValuesEqual(row.At(vessel_atom_row::kVesselId), id, rt::Equality::kExact) &&
        OfServer(row, &server)) {
      take(row);
    }
  }
}

// Rows written before the first vessel or reaction of their server carry id
// 0; a found id is never 0, so those rows are never taken.
bool Found(const rt::Value& id) { return !rt::ValuesEqual(id, 0, rt::Equality::kExact); }

// The place in kItemLists of an item type; kItemLists.size() for any type
// other than 1 to 4, which goes to no list.
size_t ListOfType(const rt::Value& type) {
  for (size_t place = 0; place < kItemLists.size(); ++place) {
    if (type.is_number() &&
        type.number() == static_cast<double>(reaction_item_row::kTypeVessel + place)) {
      return place;
    }
  }
  return kItemLists.size();
}

}  // namespace

rt::Value KV_OVESSEL(const rt::Value& name) {
  if (StateVar(var::kVessels).Len() == 0) return rt::Value();
  const rt::Value server = StateVar(var::kActiveServer);
  const rt::Value id = LastIdNamed(var::kVessels, name, server);
  const rt::Value atoms = rt::Value::NewArray();
  if (Found(id)) {
    ForRowsOf(var::kVesselAtoms, id, server,
              [&](const rt::Value& row) { atoms.Append(row.At(vessel_atom_row::kAtomName)); });
  }
  Reload(cursor_list::kVesselAtoms, atoms);
  return rt::Value();
}

rt::Value KV_CVESSEL() {
  Reload(cursor_list::kVesselAtoms, rt::Value::NewArray());
  return rt::Value();
}

rt::Value KV_SAA() {
  // Without a current atom the read raises the bound error and gives the
  // hook's answer, which is selected only when it is a text; a stored name
  // that is not a text raises the argument error at trimming.
  const bool current = HasCurrent(cursor_list::kVesselAtoms);
  const rt::Value name = CursorName(cursor_list::kVesselAtoms);
  if (current || name.is_text()) KV_SELECT(sysmem::kActiveAtom, rt::Trimmed(name.text()));
  return rt::Value();
}

rt::Value KV_AR(const rt::Value& name) {
  if (StateVar(var::kReactions).Len() == 0) return rt::Value();
  const rt::Value server = StateVar(var::kActiveServer);
  const rt::Value id = LastIdNamed(var::kReactions, name, server);
  std::array<rt::Value, kItemLists.size()> items;
  for (rt::Value& list : items) list = rt::Value::NewArray();
  if (Found(id)) {
    ForRowsOf(var::kReactionItems, id, server, [&](const rt::Value& row) {
      const size_t place = ListOfType(row.At(reaction_item_row::kItemType));
      if (place < items.size()) items[place].Append(row.At(reaction_item_row::kItemName));
    });
  }
  for (size_t i = 0; i < kItemLists.size(); ++i) Reload(kItemLists[i], items[i]);
  return rt::Value();
}

rt::Value KV_UNAR() {
  for (const CursorList& list : kItemLists) Reload(list, rt::Value::NewArray());
  return rt::Value();
}

}  // namespace kv
