#include "framework/store/subshell_lookup.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace kv {
namespace {

// The wanted name as a step compares it. A rule that trims or upper-cases
// needs a text; anything else raises the argument error, once, when the
// first row reaches the name test, rather than at every row. Null when the
// hook's answer is no text either: the step then matches no row.
class WantedName {
 public:
  WantedName(const rt::Value& name, NameRule rule)
      : name_(&name), needs_text_(rule.form != NameForm::kAsStored && !name.is_text()) {}

  const rt::Value* Get() {
    if (needs_text_) {
      needs_text_ = false;
      converted_ = rt::RaiseArgumentError("text expected", {*name_});
      name_ = converted_.is_text() ? &converted_ : nullptr;
    }
    return name_;
  }

 private:
  const rt::Value* name_;
  bool needs_text_;
  rt::Value converted_;
};

// One step over `table`, whose rows hold the server in cell 1, the parent
// ids in cells 2 to id_cell - 1, their own id in `id_cell` and the name
// right after it (ATOM_ROW, SHELL_ROW, SUBSHELL_ROW). True when a row was
// found, its id then in *id.
bool Step(const VarName& table, int id_cell, const rt::Value* const* parents, const rt::Value& name,
          NameRule name_rule, const rt::Value* server, rt::Value* id) {
  static_assert(atom_row::kName == atom_row::kAtomId + 1 &&
                shell_row::kName == shell_row::kShellId + 1 &&
                subshell_row::kName == subshell_row::kSubshellId + 1);
  WantedName wanted(name, name_rule);
  const rt::Value rows = StateVar(table);  // held: a name test may run code
  const size_t found = FindRow(rows, Pick::kFirst, [&](const rt::Value& row) {
    if (!OfServer(row, server)) return false;
    for (int cell = 2; cell < id_cell; ++cell) {
      if (!rt::ValuesEqual(row.At(cell), *parents[cell - 2], rt::Equality::kExact)) return false;
    }
    const rt::Value* wanted_name = wanted.Get();
    return wanted_name != nullptr && NameMatches(row.At(id_cell + 1), *wanted_name, name_rule);
  });
  if (found == 0) return false;
  *id = rows.At(found).At(id_cell);
  return true;
}

}  // namespace

void LookUpSubshell(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                    const SubshellRule& rule, SubshellIds* ids, StepsFound* found) {
  const rt::Value* const parents[] = {&ids->atom, &ids->shell};
  StepsFound steps_found;
  const struct {
    const VarName& table;
    int id_cell;
    const rt::Value& name;
    NameRule name_rule;
    rt::Value* id;
    bool* found;
  } kSteps[] = {
      {var::kAtoms, atom_row::kAtomId, atom, rule.atom, &ids->atom, &steps_found.atom},
      {var::kShells, shell_row::kShellId, shell, rule.shell, &ids->shell, &steps_found.shell},
      {var::kSubshells, subshell_row::kSubshellId, subshell, rule.subshell, &ids->subshell,
       &steps_found.subshell},
  };
  bool searching = true;
  for (const auto& step : kSteps) {
    if (searching &&
        Step(step.table, step.id_cell, parents, step.name, step.name_rule, rule.server, step.id)) {
      *step.found = true;
      continue;
    }
    if (rule.not_found == NotFound::kEmpty) {
      *step.id = rt::Value();
      searching = false;
    }
  }
  if (found != nullptr) *found = steps_found;
}

SubshellIds LookUpSubshell(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell,
                           const SubshellRule& rule) {
  SubshellIds ids;
  LookUpSubshell(atom, shell, subshell, rule, &ids);
  return ids;
}

bool InSubshell(const rt::Value& row, const SubshellIds& ids) {
  if (!row.is_array()) {
    rt::RaiseArgumentError("array expected", {row});
    return false;
  }
  using rt::Equality;
  using rt::ValuesEqual;
  return ValuesEqual(row.At(electron_row::kAtomId), ids.atom, Equality::kExact) &&
         ValuesEqual(row.At(electron_row::kShellId), ids.shell, Equality::kExact) &&
         ValuesEqual(row.At(electron_row::kSubshellId), ids.subshell, Equality::kExact);
}

}  // namespace kv
