#include "framework/objects/class_specs.h"

#include <initializer_list>
#include <utility>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/state.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace kv {
namespace {

// A cell that a row of a lower level must hold: the id of the row found at
// the level above.
struct IdCell {
  int cell;
  rt::Value id;
};

// The id cells' test, exact.
bool HasIds(const rt::Value& row, std::initializer_list<IdCell> ids) {
  for (const IdCell& id : ids) {
    if (!rt::ValuesEqual(row.At(id.cell), id.id, rt::Equality::kExact)) return false;
  }
  return true;
}

// One level of a spec's lookup: the number of the first row of the active
// server in `table` that has `ids` and whose cell `name_cell` matches part
// `part` of `parts` under `rule`, or 0. The part is read only for a row that
// passes the other tests; a spec without it raises the bound error there,
// and the level is not found.
size_t FindLevel(const VarName& table, std::initializer_list<IdCell> ids, int name_cell,
                 const rt::Value& parts, size_t part, NameRule rule) {
  const rt::Value& server = StateVar(var::kActiveServer);
  bool part_missing = false;
  const size_t found = FindRow(StateVar(table), Pick::kFirst, [&](const rt::Value& row) {
    if (!OfServer(row, &server) || !HasIds(row, ids)) return false;
    if (part > parts.Len()) {
      rt::RaiseMissingElement(parts, part);
      part_missing = true;
      return true;
    }
    return NameMatches(row.At(name_cell), parts.At(part), rule);
  });
  return part_missing ? 0 : found;
}

// The names (cell `name_cell`) of every row of the active server in `table`
// that has `ids` and, when `type_cell` is not 0, the type `type`.
rt::Value NamesOf(const VarName& table, std::initializer_list<IdCell> ids, int name_cell,
                  int type_cell = 0, int type = 0) {
  const rt::Value& server = StateVar(var::kActiveServer);
  rt::Value names = rt::Value::NewArray();
  const rt::Value& rows = StateVar(table);
  for (size_t number = 1; number <= rows.Len(); ++number) {
    const rt::Value& row = rows.At(number);
    if (!OfServer(row, &server) || !HasIds(row, ids)) continue;
    if (type_cell != 0 && !rt::ValuesEqual(row.At(type_cell), type, rt::Equality::kExact)) continue;
    names.Append(row.At(name_cell));
  }
  return names;
}

}  // namespace

std::vector<std::string_view> SplitParts(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  if (separator.size() != 1) {
    parts.push_back(text);
    return parts;
  }
  size_t start = 0;
  for (size_t at = text.find(separator[0]); at != std::string_view::npos;
       at = text.find(separator[0], start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

rt::Value KV_HOOP1(const rt::Value& text, const rt::Value& separator) {
  const std::string& whole = text.text();
  const std::string& at = separator.is_empty() ? std::string(".") : separator.text();
  rt::Value parts = rt::Value::NewArray();
  for (std::string_view part : SplitParts(whole, at)) parts.Append(part);
  return parts;
}

rt::Value KV_HOOP2(const rt::Value& spec) {
  const rt::Value parts = KV_HOOP1(spec, ":");
  // Atom, shell and subshell ids from the names, as a subshell lookup does.
  const size_t atom = FindLevel(var::kAtoms, {}, atom_row::kName, parts, 1, kPrefixTrimmedUpper);
  if (atom == 0) return rt::Value::NewArray();
  const rt::Value atom_id = StateVar(var::kAtoms).At(atom).At(atom_row::kAtomId);
  const size_t shell = FindLevel(var::kShells, {{shell_row::kAtomId, atom_id}}, shell_row::kName,
                                 parts, 2, kPrefixTrimmedUpper);
  if (shell == 0) return rt::Value::NewArray();
  const rt::Value shell_id = StateVar(var::kShells).At(shell).At(shell_row::kShellId);
  const size_t subshell = FindLevel(
      var::kSubshells, {{subshell_row::kAtomId, atom_id}, {subshell_row::kShellId, shell_id}},
      subshell_row::kName, parts, 3, kPrefixTrimmedUpper);
  if (subshell == 0) return rt::Value::NewArray();
  const rt::Value subshell_id =
      StateVar(var::kSubshells).At(subshell).At(subshell_row::kSubshellId);
  return NamesOf(var::kVars,
                 {{electron_row::kAtomId, atom_id},
                  {electron_row::kShellId, shell_id},
                  {electron_row::kSubshellId, subshell_id}},
                 electron_row::kName, electron_row::kType, electron_row::kTypeVariable);
}

rt::Value KV_HOOP3(const rt::Value& spec) {
  const rt::Value parts = KV_HOOP1(spec, "\\");
  const size_t circuit = FindLevel(var::kCircuits, {}, circuit_row::kName, parts, 1, kPrefixUpper);
  if (circuit == 0) return rt::Value::NewArray();
  const rt::Value circuit_id = StateVar(var::kCircuits).At(circuit).At(circuit_row::kCircuitId);
  const size_t branch = FindLevel(var::kBranches, {{branch_row::kCircuitId, circuit_id}},
                                  branch_row::kName, parts, 2, kPrefixUpper);
  if (branch == 0) return rt::Value::NewArray();
  const rt::Value branch_id = StateVar(var::kBranches).At(branch).At(branch_row::kBranchId);
  return NamesOf(var::kRes,
                 {{resistance_row::kCircuitId, circuit_id}, {resistance_row::kBranchId, branch_id}},
                 resistance_row::kName);
}

}  // namespace kv
