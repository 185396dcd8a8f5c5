/*
 * Provides scripted servers for run-loop tests. StartScript registers T, NAMES, SWITCHTO and
 * SETCELL, then resets one static Context and the trace. The definition helpers build servers,
 * circuits, branches, resistances, idle and start entries by evaluating call texts through Do;
 * Resistance takes its address from the circuit and branch defined last. When the loop runs a
 * stored T('label'), T traces it, counts the call for that label and evaluates every scripted step
 * that matches.
 */
#include "framework/testing/fire_script.h"

#include <map>
#include <utility>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/procedures.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv::testing {
namespace {

// The single shared state: the script, the number of T calls seen per label, and the circuit and
// branch names that Resistance puts into its address.
struct Context {
  std::vector<ScriptStep> steps;
  std::map<std::string, int> calls;  // per label
  std::string circuit;
  std::string branch;
};

Context& Current() {
  static Context context;
  return context;
}

// Any type other than text or number prints as "?".
std::string Shown(const rt::Value& value) {
  if (value.is_text()) return value.text();
  if (value.is_number()) return rt::NumberText(value.number());
  return "?";
}

void ShutEveryServerDown() {
  const rt::Value& servers = rt::Variable(var::kServers.text());
  for (const rt::Value& row : servers.Elements()) row.Set(server_row::kShutdown, true);
}

void Record(const std::string& entry) {
  Trace().push_back(entry + "@" + Shown(rt::Variable(var::kActiveServer.text())));
}

rt::Value T(rt::Args args) {
  const std::string label = Shown(args[0]);
  Record(label);
  // The check runs after recording. So the 2001st entry is followed by "CAP", and each later T
  // call adds its own entry and another "CAP" without counting the call or running any step.
  if (Trace().size() > kTraceCap) {
    Trace().push_back("CAP");
    ShutEveryServerDown();
    return rt::Value();
  }
  // The map starts a new label at 0, so the first T('a') is call 1. Steps with call 0 match every
  // call.
  const int call = ++Current().calls[label];
  // Copied: a scripted text may start the loop again, which calls T again.
  const std::vector<ScriptStep> steps = Current().steps;
  for (const ScriptStep& step : steps) {
    // All matching steps run, in script order.
    if (step.label == label && (step.call == 0 || step.call == call)) rt::Evaluate(step.text);
  }
  return rt::Value();
}

rt::Value Names(rt::Args) {
  Record("names " + Shown(Sysmem(sysmem::kFiringCircuit)) + "/" +
         Shown(Sysmem(sysmem::kFiringBranch)) + "/" + Shown(Sysmem(sysmem::kFiringResistance)));
  return rt::Value();
}

// Through a variable of its own and telling no framework verb, as generated
// code may change a table's row in place.
rt::Value SetCell(rt::Args args) {
  const rt::Value table = rt::Variable(args[0].text());
  table.At(ToIndex(args[1])).Set(ToIndex(args[2]), args[3]);
  return rt::Value();
}

rt::Value SwitchTo(rt::Args args) {
  rt::Assign(var::kActiveServer.text(), args[0]);
  return rt::Value();
}

// Definition verbs define circuits, branches and resistances.
void CodeSection() { rt::Assign(var::kFlag3.text(), flag_mode::kCodeSection); }

// Registers T(label) under `address` for the active server.
void Code(const std::string& label, const std::string& address) {
  // The stored call text is T('label'), so running that address traces `label`.
  Do("KV_NEWR(\"T('" + label + "')\", \"" + address + "\")");
}

}  // namespace

void StartScript(std::vector<ScriptStep> steps) {
  RegisterFrameworkProcedures();
  rt::RegisterProcedure("T", T);
  rt::RegisterProcedure("NAMES", Names);
  rt::RegisterProcedure("SWITCHTO", SwitchTo);
  rt::RegisterProcedure("SETCELL", SetCell);
  // Replaces the steps and forgets every call count and the remembered circuit and branch.
  Current() = Context{std::move(steps), {}, "", ""};
  Trace().clear();
}

void SetScriptSteps(std::vector<ScriptStep> steps) { Current().steps = std::move(steps); }

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void Server(const std::string& name, const std::string& type) {
  Do("KV_NEWSERVER('" + name + "', '" + type + "', '000')");
}

void Circuit(const std::string& name, const std::string& switch_text,
             const std::string& companion) {
  // Each definition verb runs after the code-section flag is set.
  CodeSection();
  Do("KV_NEWCIRCUIT('" + name + "')");
  Do("KV_MSWITCH('" + switch_text + "')");
  if (!companion.empty()) {
    Code(companion, "comp:" + companion);
    Do("KV_MRESIS('comp:" + companion + "')");
  }
  // Kept for Resistance. For example, Circuit("C1"), then Branch("B1"), then Resistance("R1", "x")
  // registers T('x') under Circuits\C1\B1\R1.
  Current().circuit = name;
}

void Branch(const std::string& name, const std::string& switch_text) {
  CodeSection();
  Do("KV_NEWBRANCH('" + name + "')");
  Do("KV_BSWITCH('" + switch_text + "')");
  Current().branch = name;
}

void Resistance(const std::string& name, const std::string& label) {
  CodeSection();
  Do("KV_NRESIS('" + name + "')");
  if (!label.empty()) {
    Code(label, "Circuits\\" + Current().circuit + "\\" + Current().branch + "\\" + name);
  }
}

void Idle(const std::string& label) {
  Code(label, "idle:" + label);
  Do("KV_ADDRES('idle:" + label + "')");
}

void Start(const std::string& label) {
  Code(label, "start:" + label);
  Do("KV_SMSR('start:" + label + "')");
}

void Do(const std::string& text) { rt::Evaluate(text); }

}  // namespace kv::testing
