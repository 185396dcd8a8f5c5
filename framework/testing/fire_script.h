// For run-loop tests: scripted servers. Definitions are made through call
// texts, as generated code makes them, and every piece of code that the loop
// runs is the call text T('label'), which records "label@KV_AS" in the trace
// and then evaluates the texts scripted for that label and that call.
#ifndef ORBENTA_FRAMEWORK_TESTING_FIRE_SCRIPT_H_
#define ORBENTA_FRAMEWORK_TESTING_FIRE_SCRIPT_H_

#include <string>
#include <vector>

namespace kv::testing {

// Evaluated after the call numbered `call` (from 1) of T(label); on every
// call when `call` is 0.
struct ScriptStep {
  std::string label;
  int call;
  std::string text;
};

// Registers T(label), NAMES(), which records "names " and the names being
// fired (KV_SYSMEM cells 20 to 22, as texts or numbers print) between "/",
// SWITCHTO(n), which sets KV_AS to n and leaves it so, and SETCELL(table,
// row, cell, value), which sets a cell of a framework table in place; and
// forgets the trace, the script and the definitions' context.
void StartScript(std::vector<ScriptStep> steps = {});

// Replaces the script; calls already counted stay counted.
void SetScriptSteps(std::vector<ScriptStep> steps);

// What ran, in order. Past kTraceCap entries, T sets every server's shutdown
// flag and records "CAP", so that a loop that would never end does.
std::vector<std::string>& Trace();
inline constexpr size_t kTraceCap = 2000;

// Definitions, each through call texts. Code is registered for the active
// server; a resistance under "Circuits\" + circuit + "\" + branch + "\" +
// name, with the circuit and branch defined last through these helpers.
void Server(const std::string& name, const std::string& type = "Slave");
// `companion`: a label; its code goes under the address "comp:" + label.
void Circuit(const std::string& name, const std::string& switch_text,
             const std::string& companion = "");
void Branch(const std::string& name, const std::string& switch_text);
// `label` empty: the resistance has no code.
void Resistance(const std::string& name, const std::string& label);
// An idle entry of the active server running T(label).
void Idle(const std::string& label);
// The active server's start resistance runs T(label).
void Start(const std::string& label);

// Evaluates `text`, as generated code would.
void Do(const std::string& text);

}  // namespace kv::testing

#endif  // ORBENTA_FRAMEWORK_TESTING_FIRE_SCRIPT_H_
