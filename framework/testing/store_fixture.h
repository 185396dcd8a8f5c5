// For tests of the variable store's working set: a framework with server
// "Server1" active and the matter section's flags set, helpers that define
// subshells and electrons through the definition verbs, and short texts of
// the store and the domain to compare against.
#ifndef ORBENTA_FRAMEWORK_TESTING_STORE_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_STORE_FIXTURE_H_

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "framework/verbs/matter_verbs.h"

namespace kv {

struct Electron {
  rt::Value name;
  rt::Value type;
  rt::Value value;
};

class StoreTest : public FrameworkTest {
 protected:
  StoreTest() {
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
  }

  // An atom, a shell and a subshell (each new) holding `electrons` in
  // order, in the active server.
  static void Define(const char* atom, const char* shell, const char* subshell,
                     std::initializer_list<Electron> electrons) {
    if (atom != nullptr) KV_NEWATOM(atom);
    if (shell != nullptr) KV_NEWSHELL(shell);
    KV_NEWSUBSHELL(subshell);
    AddElectrons(electrons);
  }
  // Electrons in the subshell defined last.
  static void AddElectrons(std::initializer_list<Electron> electrons) {
    for (const Electron& e : electrons) KV_NEWVAR(std::vector<rt::Value>{e.name, e.type, e.value});
  }
  static void Select(const char* atom, const char* shell, const char* subshell) {
    Run(std::string("KV_SELECT(1, '") + atom + "')");
    Run(std::string("KV_SELECT(2, '") + shell + "')");
    Run(std::string("KV_SELECT(3, '") + subshell + "')");
  }

  // A value as tests compare it: texts as they are, numbers printed, NIL
  // for empty, lists in braces.
  static std::string Shown(const rt::Value& value) {
    return testing::Literal(value, testing::Texts::kBare);
  }
  // Cell `cell` of every row of KV_VARS, in row order: "A,B,C".
  static std::string Column(int cell) {
    std::string column;
    for (const rt::Value& row : Var(var::kVars).Elements()) {
      column += (column.empty() ? "" : ",") + Shown(row.At(cell));
    }
    return column;
  }
  static std::string Names() { return Column(electron_row::kName); }
  // The parent ids of row `row` of KV_VARS: "1/2/3", NIL where empty.
  static std::string Ids(size_t row) {
    return Shown(Cell(var::kVars, row, electron_row::kAtomId)) + "/" +
           Shown(Cell(var::kVars, row, electron_row::kShellId)) + "/" +
           Shown(Cell(var::kVars, row, electron_row::kSubshellId));
  }
  static std::string DomainShown() { return Shown(Var(var::kSysmem).At(sysmem::kElectronDomain)); }
  static double Cursor() { return Var(var::kSysmem).At(sysmem::kDomainCursor).number(); }
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_STORE_FIXTURE_H_
