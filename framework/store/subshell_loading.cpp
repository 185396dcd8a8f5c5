#include "framework/store/subshell_loading.h"

#include <cstddef>

#include "framework/core/layout.h"
#include "framework/core/rows.h"
#include "framework/core/state.h"
#include "framework/store/electron_rows.h"
#include "runtime/variables.h"

namespace kv {

SubshellIds ActiveSubshellIds(ActiveMatch match) {
  const NameRule name_rule =
      match == ActiveMatch::kExactTrimmed ? kExactTrimmedUpper : kPrefixUpper;
  const rt::Value server = StateVar(var::kActiveServer);
  const SubshellRule rule{&server, name_rule, name_rule, name_rule, NotFound::kEmpty};
  return LookUpSubshell(Sysmem(sysmem::kActiveAtom), Sysmem(sysmem::kActiveShell),
                        Sysmem(sysmem::kActiveSubshell), rule);
}

bool IsElectronOf(const rt::Value& row, const rt::Value& server, const SubshellIds& ids) {
  return OfServer(row, &server) && InSubshell(row, ids);
}

// The rows and the domain are held as values: assigning a variable whose
// name is that of a framework variable replaces the variable, not the array
// being walked.

rt::Value KV_LOADSUBSHELL() {
  const SubshellIds ids = ActiveSubshellIds(ActiveMatch::kExactTrimmed);
  const rt::Value domain = rt::Value::NewArray();
  Sysmem(sysmem::kElectronDomain) = domain;
  const rt::Value server = StateVar(var::kActiveServer);
  const rt::Value rows = StateVar(var::kVars);
  for (size_t index = 1; index <= rows.Len(); ++index) {
    const rt::Value& row = rows.At(index);
    if (!IsElectronOf(row, server, ids)) continue;
    if (IsVariableElectron(row)) {
      const rt::Value& name = row.At(electron_row::kName);
      if (name.is_text()) {
        rt::CreatePublic(name.text()) = row.At(electron_row::kValue);
      } else {
        rt::RaiseVariableNameError(name);
      }
    }
    domain.Append(index);
  }
  Sysmem(sysmem::kDomainCursor) = domain.Len() > 0 ? 1 : 0;
  return rt::Value();
}

rt::Value KV_UPLOADSUBSHELL() {
  const SubshellIds ids = ActiveSubshellIds(ActiveMatch::kPrefix);
  Sysmem(sysmem::kElectronDomain) = rt::Value::NewArray();
  Sysmem(sysmem::kDomainCursor) = 0;
  const rt::Value server = StateVar(var::kActiveServer);
  EditRows(var::kVars, [&server, &ids] {
    const rt::Value rows = StateVar(var::kVars);
    bool stored = false;
    for (size_t index = 1; index <= rows.Len(); ++index) {
      const rt::Value& row = rows.At(index);
      if (!IsElectronOf(row, server, ids) || !IsVariableElectron(row)) continue;
      // Kept as it was when its variable is missing: the error says so, and
      // the hook's answer is no value of the program's.
      if (const rt::Value* variable = rt::FindVariableByName(row.At(electron_row::kName))) {
        row.Set(electron_row::kValue, *variable);
        stored = true;
      }
    }
    return stored;
  });
  return rt::Value();
}

}  // namespace kv
