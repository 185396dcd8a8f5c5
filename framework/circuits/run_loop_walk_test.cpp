// KV_FIREON (run_loop.h) against the plain walk: random servers, circuits, branches
// and resistances, with code that restarts, shuts down, switches the active
// server, turns the direction, appends rows, changes switches, and rewrites
// rows in place (through a second holder of a table, telling nothing, or
// in a table put aside and put back) while the loop runs, each run once by
// KV_FIREON and once by the loop written as a
// walk over every row of every table; both must run the same code in the
// same order and leave the same state.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/circuits/idle.h"
#include "framework/circuits/nets.h"
#include "framework/circuits/run_loop.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/state.h"
#include "framework/messaging/message_poll.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/testing/fire_script.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/compare.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using testing::ScriptStep;

const rt::Value& ActiveServer() { return StateVar(var::kActiveServer); }
bool ShutDown() { return ActiveServerRow().At(server_row::kShutdown).logical(); }
bool RestartRequested() { return ActiveServerRow().At(server_row::kRestart).logical(); }
bool SameNumber(const rt::Value& a, const rt::Value& b) { return a.number() == b.number(); }
bool On(const rt::Value& switch_value) {
  return rt::TrimmedUpper(switch_value.text()).starts_with("ON");
}

// The loop as a walk over every row, each row tested in turn.
void PlainFireon() {
  const rt::Value start = ActiveServerRow().At(server_row::kStartResistance);
  if (!rt::IsEmpty(start)) KV_CALLR(start);
  if (!KV_SYSWORK().logical()) return;
  if (StateVar(var::kCircuits).Len() == 0) return;
  for (;;) {
    KV_DOEVENTS();
    KV_CVSER();
    for (size_t c = 1; c <= StateVar(var::kCircuits).Len(); ++c) {
      const rt::Value circuit = StateVar(var::kCircuits).At(c);
      if (SameNumber(circuit.At(circuit_row::kServer), ActiveServer())) {
        const rt::Value id = circuit.At(circuit_row::kCircuitId);
        const rt::Value name = circuit.At(circuit_row::kName);
        const rt::Value companion = circuit.At(circuit_row::kCompanionAddress);
        const rt::Value circuit_switch = circuit.At(circuit_row::kSwitch);
        Sysmem(sysmem::kFiringCircuit) = name;
        Sysmem(sysmem::kFiringBranch) = "No branch";
        Sysmem(sysmem::kFiringResistance) = "No resistance";
        if (!rt::IsEmpty(companion)) KV_CALLR(companion);
        if (ShutDown()) return;
        if (StateVar(var::kBranches).Len() > 0 && On(circuit_switch)) {
          for (size_t b = 1; b <= StateVar(var::kBranches).Len(); ++b) {
            const double direction = ActiveServerRow().At(server_row::kFireDirection).number();
            const rt::Value branch = StateVar(var::kBranches).At(b);
            if (SameNumber(branch.At(branch_row::kServer), ActiveServer()) &&
                SameNumber(branch.At(branch_row::kCircuitId), id)) {
              const rt::Value branch_id = branch.At(branch_row::kBranchId);
              const rt::Value branch_name = branch.At(branch_row::kName);
              const rt::Value branch_switch = branch.At(branch_row::kSwitch);
              Sysmem(sysmem::kFiringBranch) = branch_name;
              const auto owned = [&](const rt::Value& row) {
                return SameNumber(row.At(resistance_row::kServer), ActiveServer()) &&
                       SameNumber(row.At(resistance_row::kCircuitId), id) &&
                       SameNumber(row.At(resistance_row::kBranchId), branch_id);
              };
              const auto address = [&](const rt::Value& row) {
                return rt::Value("Circuits\\" + name.text() + "\\" + branch_name.text() + "\\" +
                                 row.At(resistance_row::kName).text());
              };
              if (StateVar(var::kRes).Len() > 0 && On(branch_switch)) {
                if (direction == 1 || direction == 3) {
                  for (size_t r = 1; r <= StateVar(var::kRes).Len(); ++r) {
                    const rt::Value row = StateVar(var::kRes).At(r);
                    if (owned(row)) {
                      Sysmem(sysmem::kFiringResistance) = row.At(resistance_row::kName);
                      if (ShutDown()) return;
                      if (!rt::IsEmpty(companion)) KV_CALLR(companion);
                      if (ShutDown()) return;
                      KV_CALLR(address(row));
                      if (ShutDown()) return;
                      if (!rt::IsEmpty(companion)) KV_CALLR(companion);
                      if (ShutDown()) return;
                      KV_DOEVENTS();
                      if (ShutDown()) return;
                    }
                    if (RestartRequested()) break;
                  }
                }
                if (direction == 2 || direction == 3 || direction == 4) {
                  for (size_t r = StateVar(var::kRes).Len(); r >= 1; --r) {
                    const rt::Value row = StateVar(var::kRes).At(r);
                    if (owned(row)) {
                      Sysmem(sysmem::kFiringResistance) = row.At(resistance_row::kName);
                      if (!rt::IsEmpty(start)) KV_CALLR(start);
                      KV_CALLR(address(row));
                      if (!rt::IsEmpty(companion)) KV_CALLR(companion);
                      KV_DOEVENTS();
                      if (ShutDown()) return;
                    }
                    if (RestartRequested()) break;
                  }
                }
              }
            }
            if (RestartRequested()) break;
          }
        }
      }
      if (RestartRequested()) {
        ActiveServerRow().Set(server_row::kRestart, false);
        c = 0;
      }
    }
    if (ShutDown()) return;
  }
}

// Stands in for the level-2 poll, made once per pass: it marks the pass in
// the trace and ends, by shutting every server down, a loop that nothing
// else would end.
int polls = 0;
void PassMark() {
  testing::Trace().push_back("poll");
  if (++polls == 300) {
    testing::Trace().push_back("CAP");
    for (const rt::Value& row : StateVar(var::kServers).Elements()) {
      row.Set(server_row::kShutdown, true);
    }
  }
}

// NESTED() starts the loop under test again from inside the loop.
void (*loop_under_test)() = PlainFireon;
rt::Value Nested(rt::Args) {
  loop_under_test();
  return rt::Value();
}
void RealFireon() { KV_FIREON(); }

// Tables put aside by HOLD(table), by name.
std::map<std::string, rt::Value>& Held() {
  static std::map<std::string, rt::Value> held;
  return held;
}

// COPYCELLS(table, to, from, first, last, held): cells `first` to `last` of
// row `from` copied into row `to`, in the table or, when `held`, in the
// array HOLD put aside; through a variable of its own, telling nothing, as
// generated code may. Rows that are not there are left alone.
rt::Value CopyCells(rt::Args args) {
  const rt::Value rows = args[5].logical() ? Held()[args[0].text()] : rt::Variable(args[0].text());
  const size_t to = ToIndex(args[1]);
  const size_t from = ToIndex(args[2]);
  if (!rows.is_array() || to > rows.Len() || from > rows.Len()) return rt::Value();
  const rt::Value& target = rows.At(to);
  const rt::Value& source = rows.At(from);
  for (size_t cell = ToIndex(args[3]); cell <= ToIndex(args[4]); ++cell) {
    if (cell <= target.Len() && cell <= source.Len()) target.Set(cell, source.At(cell));
  }
  return rt::Value();
}

// SWAPROWS(table, a, b): rows `a` and `b` change places.
rt::Value SwapRows(rt::Args args) {
  const rt::Value rows = rt::Variable(args[0].text());
  const size_t a = ToIndex(args[1]);
  const size_t b = ToIndex(args[2]);
  if (a > rows.Len() || b > rows.Len()) return rt::Value();
  const rt::Value row = rows.At(a);
  rows.Set(a, rows.At(b));
  rows.Set(b, row);
  return rt::Value();
}

// HOLD(table) puts the table's array aside, REPLACE(table) gives the table
// a new array of the same rows, PUTBACK(table) gives it the array put aside.
rt::Value Hold(rt::Args args) {
  Held()[args[0].text()] = rt::Variable(args[0].text());
  return rt::Value();
}
rt::Value Replace(rt::Args args) {
  rt::Assign(args[0].text(), rt::Value::ArrayOf(rt::Variable(args[0].text()).Elements()));
  return rt::Value();
}
rt::Value PutBack(rt::Args args) {
  if (Held()[args[0].text()].is_array()) rt::Assign(args[0].text(), Held()[args[0].text()]);
  return rt::Value();
}

class RunLoopWalkTest : public FrameworkTest {
 protected:
  // Defines a random program from `seed` and scripts its code.
  static void Define(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int below) {
      return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const char* kSwitches[] = {"ON", "OFF", " on ", "", "Online"};
    std::vector<std::string> labels;
    const auto label = [&](const char* kind) {
      labels.push_back(kind + std::to_string(labels.size()));
      return labels.back();
    };
    const int servers = 1 + pick(3);
    for (int server = 1; server <= servers; ++server) testing::Server("S" + std::to_string(server));
    const int elements = 5 + pick(25);
    for (int element = 0; element < elements; ++element) {
      testing::Do("SWITCHTO(" + std::to_string(1 + pick(servers)) + ")");
      const std::string name = std::to_string(pick(4));
      switch (pick(6)) {
        case 0:
          testing::Circuit("C" + name, kSwitches[pick(5)], pick(3) == 0 ? label("c") : "");
          break;
        case 1:
          testing::Branch("B" + name, kSwitches[pick(5)]);
          break;
        case 2:
        case 3:
          testing::Resistance("R" + name, pick(8) == 0 ? "" : label("r"));
          break;
        case 4:
          testing::Idle(label("i"));
          break;
        default: {
          const char* kDirections[] = {"KV_SDDOWN()", "KV_SDUP()", "KV_SDDU()", "KV_SDUD()"};
          testing::Do(kDirections[pick(4)]);
        }
      }
    }
    testing::Do("SWITCHTO(" + std::to_string(1 + pick(servers)) + ")");
    if (pick(2) == 0) testing::Idle("tick");
    if (pick(2) == 0) testing::Start(label("s"));
    if (labels.empty()) return;
    const auto any = [&](const std::vector<std::string>& items) -> const std::string& {
      return items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
    };
    std::vector<std::string> texts = {
        "KV_RESTART()",     "KV_SHUTDOWN()",     "KV_SDDU()",       "KV_SDUP()",
        "KV_SDDOWN()",      "KV_SDUD()",         "KV_NRESIS('R1')", "KV_NEWBRANCH('B1')",
        "KV_BSWITCH('ON')", "KV_WCIRCUIT('C1')", "KV_SMSOFF()",     "KV_SMSON()",
        "KV_WBRANCH('B0')", "KV_SSON()",         "KV_SSOFF()",      "NESTED()"};
    texts.push_back("SWITCHTO(" + std::to_string(1 + pick(servers)) + ")");
    const auto row = [&] { return std::to_string(1 + pick(6)); };
    for (const auto& [table, last_owner_cell] :
         {std::pair{"KV_RES", 3}, std::pair{"KV_BRANCHES", 2}}) {
      const std::string name = std::string("'") + table + "'";
      // Into or out of the firing branch (circuit), and a row replaced.
      texts.push_back("COPYCELLS(" + name + ", " + row() + ", " + row() + ", 1, " +
                      std::to_string(last_owner_cell) + ", .F.)");
      texts.push_back("COPYCELLS(" + name + ", " + row() + ", " + row() + ", " +
                      std::to_string(last_owner_cell) + ", " + std::to_string(last_owner_cell) +
                      ", .F.)");
      texts.push_back("SWAPROWS(" + name + ", " + row() + ", " + row() + ")");
      // Changed while put aside, then put back.
      texts.push_back("HOLD(" + name + ")");
      texts.push_back("REPLACE(" + name + ")");
      texts.push_back("COPYCELLS(" + name + ", " + row() + ", " + row() + ", 1, " +
                      std::to_string(last_owner_cell) + ", .T.)");
      texts.push_back("PUTBACK(" + name + ")");
    }
    // A registry row given another row's address, of the same length.
    texts.push_back("COPYCELLS('KV_RESISTANCES', " + row() + ", " + row() + ", 3, 3, .F.)");
    std::vector<ScriptStep> steps;
    const int count = 2 + pick(10);
    for (int step = 0; step < count; ++step) {
      const std::string& text = any(texts);
      // A loop started again on every call would nest without end.
      steps.push_back({any(labels), text == "NESTED()" ? 1 + pick(5) : pick(6), text});
    }
    steps.push_back({pick(3) == 0 ? "tick" : any(labels), 3 + pick(20), "KV_SHUTDOWN()"});
    testing::SetScriptSteps(std::move(steps));
  }

  // The trace, the errors raised and the state after a run of `loop` on the
  // program of `seed`.
  std::string RunOn(unsigned seed, void (*loop)()) {
    const size_t errors_before = hook_.errors().size();
    Held().clear();
    rt::ClearVariables();
    KV_ON();
    testing::StartScript();
    Define(seed);
    Sysmem(sysmem::kServerLevel) = 2;
    LevelTwoSeams seams = Seams().level_two;
    seams.poll = PassMark;
    const LevelTwoSeams previous = InstallLevelTwo(seams);
    polls = 0;
    loop_under_test = loop;
    loop();
    InstallLevelTwo(previous);
    std::string result;
    for (const std::string& entry : testing::Trace()) result += entry + " ";
    for (size_t error = errors_before; error < hook_.errors().size(); ++error) {
      result += "\nerror " + std::to_string(hook_.errors()[error].gen_code) + "/" +
                testing::Literal(hook_.errors()[error].sub_code);
    }
    for (const VarName* table : {&var::kServers, &var::kCircuits, &var::kBranches, &var::kRes}) {
      result += "\n" + testing::Literal(StateVar(*table));
    }
    for (int cell : {sysmem::kFiringCircuit, sysmem::kFiringBranch, sysmem::kFiringResistance}) {
      result += "\n" + testing::Literal(Sysmem(cell));
    }
    return result;
  }
};

TEST_F(RunLoopWalkTest, KvFireonRunsWhatThePlainWalkRuns) {
  rt::RegisterProcedure("NESTED", Nested);
  rt::RegisterProcedure("COPYCELLS", CopyCells);
  rt::RegisterProcedure("SWAPROWS", SwapRows);
  rt::RegisterProcedure("HOLD", Hold);
  rt::RegisterProcedure("REPLACE", Replace);
  rt::RegisterProcedure("PUTBACK", PutBack);
  int ended_by_the_program = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const std::string plain = RunOn(seed, PlainFireon);
    const std::string indexed = RunOn(seed, RealFireon);
    ASSERT_EQ(indexed, plain) << "seed " << seed;
    if (plain.find("CAP") == std::string::npos) ++ended_by_the_program;
  }
  EXPECT_GT(ended_by_the_program, 120);
}

}  // namespace
}  // namespace kv
