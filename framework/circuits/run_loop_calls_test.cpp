// The run loop's calls of its resistances (run_loop.h, through CallInSlot
// of core/registry.h): each pass remembers what the call of each resistance
// found; these tests hold its passes to the walk from the top of the
// registry.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/circuits/run_loop.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/core/state.h"
#include "framework/testing/registry_walk.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "framework/testing/untold_changes.h"
#include "framework/verbs/circuit_verbs.h"
#include "runtime/compare.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using testing::Calls;

constexpr const char* kEnd = "END";
constexpr int kResistances = 5;  // R1 to R5, then END

std::string AddressOf(const std::string& name) { return "Circuits\\C\\B\\" + name; }

class RunLoopCallsTest : public FrameworkTest {
 protected:
  // Two servers with the same circuit C, branch B and resistances R1 to R5
  // and END; END shuts the server down, which ends the pass.
  RunLoopCallsTest() {
    testing::RegisterRecorders();
    for (int server = 1; server <= 2; ++server) {
      KV_NEWSERVER("S" + std::to_string(server), "Slave", "000");
      rt::Assign(var::kFlag3.text(), flag_mode::kCodeSection);
      KV_NEWCIRCUIT("C");
      KV_MSWITCH("ON");
      KV_NEWBRANCH("B");
      KV_BSWITCH("ON");
      for (int n = 1; n <= kResistances; ++n) KV_NRESIS("R" + std::to_string(n));
      KV_NRESIS(kEnd);
      KV_NEWR("KV_SHUTDOWN()", AddressOf(kEnd));
    }
    rt::Assign(var::kActiveServer.text(), 1);
  }

  // The calls one pass made and the errors it raised.
  template <typename Pass>
  std::string Outcome(Pass&& pass) {
    Calls().clear();
    hook_.clear();
    ActiveServerRow().Set(server_row::kShutdown, false);
    pass();
    std::string outcome;
    for (const std::string& call : Calls()) outcome += call + " ";
    return outcome + "| " + std::to_string(hook_.errors().size());
  }

  // One pass as the walk: each resistance of the active server's C and B in
  // table order, called by the registry walk, until one shuts down.
  static void WalkedPass() {
    const rt::Value& server = StateVar(var::kActiveServer);
    const auto id_of = [&](const VarName& table, int server_cell, int id_cell) {
      for (const rt::Value& row : StateVar(table).Elements()) {
        if (rt::ValuesEqual(row.At(server_cell), server, rt::Equality::kExact)) {
          return row.At(id_cell);
        }
      }
      return rt::Value();
    };
    const rt::Value circuit = id_of(var::kCircuits, circuit_row::kServer, circuit_row::kCircuitId);
    const rt::Value branch = id_of(var::kBranches, branch_row::kServer, branch_row::kBranchId);
    const rt::Value rows = StateVar(var::kRes);
    for (const rt::Value& row : rows.Elements()) {
      if (row.At(resistance_row::kServer).number() != server.number() ||
          row.At(resistance_row::kCircuitId).number() != circuit.number() ||
          row.At(resistance_row::kBranchId).number() != branch.number()) {
        continue;
      }
      testing::Walked(AddressOf(row.At(resistance_row::kName).text()));
      if (ActiveServerRow().At(server_row::kShutdown).logical()) return;
    }
  }
};

// Between passes: registrations for either server, call texts, addresses
// and servers of registry rows changed in place through a second holder
// telling nothing (the rows of END left alone), resistances renamed the
// same way, the registry replaced by a copy of its rows, and the active
// server switched. Each pass runs what the walk runs.
TEST_F(RunLoopCallsTest, PassesRunWhatTheWalkRuns) {
  const char* const kTexts[] = {"ANOTHER()", "OTHER()", "WIN32EVENTS()", "OTHER(1)", "NOSUCH()"};
  const char* const kNames[] = {"R1", "R2", "R3", "R4", "R5", "R6", " r1 "};
  std::mt19937 random(20261216);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto any = [&](const auto& list) { return std::string(list[pick(std::size(list))]); };
  // The first rows, END's of both servers, are never changed.
  const size_t kFixedRows = 2;
  auto changeable_row = [&](const rt::Value& rows) {
    return rows.Len() <= kFixedRows ? size_t{0} : kFixedRows + 1 + pick(rows.Len() - kFixedRows);
  };
  for (int step = 0; step < 1500; ++step) {
    switch (pick(9)) {
      case 0:
      case 1: {
        const rt::Value active = Var(var::kActiveServer);
        rt::Assign(var::kActiveServer.text(), static_cast<double>(1 + pick(2)));
        KV_NEWR(any(kTexts), AddressOf(any(kNames)));
        rt::Assign(var::kActiveServer.text(), active);
        break;
      }
      case 2:
      case 3: {
        const rt::Value holder = Var(var::kResistances);
        const size_t cell = 1 + pick(code_row::kCellCount);
        const rt::Value value = cell == code_row::kServer
                                    ? rt::Value(static_cast<double>(1 + pick(2)))
                                : cell == code_row::kCallText ? rt::Value(any(kTexts))
                                                              : rt::Value(AddressOf(any(kNames)));
        testing::ChangeRowUntold(holder, changeable_row(holder), cell, value,
                                 pick(testing::kUntoldRowChanges));
        break;
      }
      case 4: {  // a resistance other than END renamed, its row kept whole
        const rt::Value holder = Var(var::kRes);
        const size_t row = 1 + pick(holder.Len());
        if (holder.At(row).At(resistance_row::kName).text() == kEnd) break;
        testing::ChangeRowUntold(holder, row, resistance_row::kName, any(kNames), pick(3));
        break;
      }
      case 5:
        if (pick(4) == 0) {
          rt::Assign(var::kResistances.text(),
                     rt::Value::ArrayOf(Var(var::kResistances).Elements()));
        }
        break;
      case 6:
        Var(var::kActiveServer) = static_cast<double>(1 + pick(2));
        break;
      default:
        break;
    }
    const std::string fired = Outcome([] { KV_FIREON(); });
    const std::string walked = Outcome(WalkedPass);
    ASSERT_EQ(fired, walked) << "step " << step;
  }
}

}  // namespace
}  // namespace kv
