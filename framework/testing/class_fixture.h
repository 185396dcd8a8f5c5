// For tests of classes and objects: a framework with one server, helpers
// that declare attribute and method specs through the definition verbs, and
// the procedure NOTE, which method bodies use to leave a trace.
//
// A method's call text is "SCRIPTn()", as the system registers its own: the
// procedure SCRIPTn notes the arguments it was called with, if any, as
// "(a,b)", then evaluates the method's body and returns its value.
#ifndef ORBENTA_FRAMEWORK_TESTING_CLASS_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_CLASS_FIXTURE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"

namespace kv {

// A value as the tests write it: 'text', numbers, .T./.F., NIL, {a,b}.
using testing::Literal;

class ClassTest : public FrameworkTest {
 protected:
  ClassTest() {
    static const bool registered = Register(std::make_index_sequence<kScripts>());
    (void)registered;
    Reset();
  }

  // A fresh framework with one server, in which the definition verbs
  // define matter and code.
  static void Reset() {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 2);
    Notes().clear();
    Bodies().clear();
  }

  // NOTE(a, b, ...) records "a,b,..." as Shown shows them and returns its
  // first argument.
  static std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
  }

  // A new atom, shell and subshell with variable electrons `names`, and an
  // electron of another type that declares nothing.
  static void DeclareAttributes(std::string_view atom, std::string_view shell,
                                std::string_view subshell, const std::vector<std::string>& names) {
    Run("KV_NEWATOM('" + std::string(atom) + "')");
    Run("KV_NEWSHELL('" + std::string(shell) + "')");
    Run("KV_NEWSUBSHELL('" + std::string(subshell) + "')");
    for (const std::string& name : names) Run("KV_NEWVAR('" + name + "', 1)");
    Run("KV_NEWVAR('BLOCK_" + std::string(subshell) + "', 2)");
  }

  // A new circuit and branch with a resistance per method {name, body},
  // each method's call text registered at "Circuits\circuit\branch\name".
  static void DeclareMethods(std::string_view circuit, std::string_view branch,
                             const std::vector<std::pair<std::string, std::string>>& methods) {
    Run("KV_NEWCIRCUIT('" + std::string(circuit) + "')");
    Run("KV_NEWBRANCH('" + std::string(branch) + "')");
    for (const auto& [name, body] : methods) {
      Run("KV_NRESIS('" + name + "')");
      KV_NEWR(CallTextOf(body),
              "Circuits\\" + std::string(circuit) + "\\" + std::string(branch) + "\\" + name);
    }
  }

  // The call text "SCRIPTn()" of a method whose body is `body`.
  static std::string CallTextOf(std::string body) {
    Bodies().push_back(std::move(body));
    EXPECT_LE(Bodies().size(), kScripts);
    return "SCRIPT" + std::to_string(Bodies().size() - 1) + "()";
  }

  // Cell `cell` of the active server's row.
  static rt::Value& ServerCell(int cell) { return Cell(var::kServers, 1, cell); }

 private:
  static constexpr size_t kScripts = 24;

  static std::vector<std::string>& Bodies() {
    static std::vector<std::string> bodies;
    return bodies;
  }

  static std::string Listed(rt::Args args) {
    std::string listed;
    for (size_t i = 0; i < args.count(); ++i) listed += (i > 0 ? "," : "") + Literal(args[i]);
    return listed;
  }

  static rt::Value Note(rt::Args args) {
    Notes().push_back(Listed(args));
    return args[0];
  }

  template <size_t kIndex>
  static rt::Value Script(rt::Args args) {
    if (args.count() > 0) Notes().push_back("(" + Listed(args) + ")");
    if (kIndex >= Bodies().size() || Bodies()[kIndex].empty()) return rt::Value();
    const std::string body = Bodies()[kIndex];  // the body may declare more
    return rt::Evaluate(body);
  }

  template <size_t... kIndexes>
  static bool Register(std::index_sequence<kIndexes...>) {
    rt::RegisterProcedure("NOTE", Note);
    (rt::RegisterProcedure("SCRIPT" + std::to_string(kIndexes), Script<kIndexes>), ...);
    return true;
  }
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_CLASS_FIXTURE_H_
