// For tests of messaging between servers: servers, vetos, channels and
// connections defined through call texts, handlers that record what they
// see, and short texts of the results.
#ifndef ORBENTA_FRAMEWORK_TESTING_MESSAGING_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_MESSAGING_FIXTURE_H_

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv {

class MessagingTest : public FrameworkTest {
 protected:
  using Strings = std::vector<std::string>;

  MessagingTest() {
    testing::RegisterRecorders();
    rt::RegisterProcedure("SEEN", Seen);
  }

  static std::vector<std::string>& Calls() { return testing::Calls(); }

  // A new server, made active.
  static void Server(const std::string& name) {
    Run("KV_NEWSERVER('" + name + "', 'Slave', '000')");
  }
  static void Activate(int server) { Var(var::kActiveServer) = server; }

  // A veto of the active server whose handler runs `call_text`, registered
  // under an address of its own.
  static void Veto(const std::string& name, const std::string& call_text) {
    SetFlags(4, 0, 3);
    const std::string resistance = "R" + std::to_string(Var(var::kVetos).Len() + 1);
    Run("KV_NEWVETO('" + name + "')");
    Run("KV_NEWCIRCUIT('C')");
    Run("KV_NEWBRANCH('B')");
    Run("KV_NRESIS('" + resistance + "')");
    Run("KV_NEWR(\"" + call_text + "\", 'Circuits\\C\\B\\" + resistance + "')");
  }
  // An atom, shell and subshell of the active server.
  static void Subshell(const std::string& atom, const std::string& shell,
                       const std::string& subshell) {
    SetFlags(1, 1, 0);
    Run("KV_NEWATOM('" + atom + "')");
    Run("KV_NEWSHELL('" + shell + "')");
    Run("KV_NEWSUBSHELL('" + subshell + "')");
  }
  // A channel of the active server naming a subshell.
  static void Channel(const std::string& name, const std::string& atom, const std::string& shell,
                      const std::string& subshell) {
    SetFlags(4, 0, 3);
    Run("KV_NEWCHANNEL('" + name + "')");
    Run("KV_NEWATOM('" + atom + "')");
    Run("KV_NEWSHELL('" + shell + "')");
    Run("KV_NEWSUBSHELL('" + subshell + "')");
  }
  // A connection of the active server, identified by four names, to
  // `targets`.
  static void Connection(const std::string& atom, const std::string& shell,
                         const std::string& subshell, const std::string& variable,
                         const Strings& targets) {
    SetFlags(4, 0, 4);
    Run("KV_NEWCONNECTION('" + atom + "')");
    Run("KV_NEWATOM('" + atom + "')");
    Run("KV_NEWSHELL('" + shell + "')");
    Run("KV_NEWSUBSHELL('" + subshell + "')");
    Run("KV_CONSET('" + variable + "', 8)");
    for (const std::string& target : targets) Run("KV_CONSERVER('" + target + "')");
  }
  // A connection named `name` in all four places.
  static void Connection(const std::string& name, const Strings& targets) {
    Connection(name, name, name, name, targets);
  }
  static rt::Value Select(const std::string& name) {
    return Run("KV_SCC('" + name + "', '" + name + "', '" + name + "', '" + name + "')");
  }

  static rt::Value& ServerCell(int server, int cell) { return Cell(var::kServers, server, cell); }
  static std::string Literal(const rt::Value& value) { return testing::Literal(value); }

 private:
  // SEEN(label, values...): records "SEEN('label',values)@KV_AS", every
  // value as a literal.
  static rt::Value Seen(rt::Args args) {
    std::string call = "SEEN(";
    for (size_t i = 0; i < args.count(); ++i) call += (i > 0 ? "," : "") + Literal(args[i]);
    Calls().push_back(call + ")@" + Literal(*rt::FindVariable(var::kActiveServer.text())));
    return rt::Value();
  }
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_MESSAGING_FIXTURE_H_
