// KV_CALLR's remembered lookups (registry.h over registry_index.h): calls
// by address are remembered while the registry stays as it was; these tests
// hold them to the walk from the top.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/registry_index.h"
#include "framework/core/servers.h"
#include "framework/core/table_watch.h"
#include "framework/testing/registry_walk.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "framework/testing/untold_changes.h"
#include "runtime/compare.h"
#include "runtime/evaluator.h"

namespace kv {
namespace {

using testing::Calls;
using testing::Literal;
using testing::Walked;

class RegistryCallsTest : public FrameworkTest {
 protected:
  RegistryCallsTest() {
    testing::RegisterRecorders();
    KV_NEWSERVER("Server1", "Slave", "000");
    KV_NEWSERVER("Server2", "Slave", "000");
  }

  // What `run` did: the calls it recorded, its result and the errors it
  // raised.
  template <typename Run>
  std::string Outcome(Run&& run) {
    Calls().clear();
    hook_.clear();
    const rt::Value result = run();
    std::string outcome = Literal(result) + " |";
    for (const std::string& call : Calls()) outcome += " " + call;
    return outcome + " | " + std::to_string(hook_.errors().size());
  }

  // 4,000 random steps over the registry, each followed by a call of one of
  // `addresses`, the first `registered` of which are registered.
  void RunWhatTheWalkRuns(const std::vector<std::string>& addresses, size_t registered);
};

// Registrations, call texts changed in place, rows appended by a second
// holder of the table (some that no lookup can key), rows changed in place
// through a second holder telling nothing, the table replaced, or put
// aside while calls are made and put back changed, and the active server
// switched between calls: each call, which may be the one remembered, runs
// what the walk runs.
//
// With few addresses the one remembered from the step before comes up often;
// with many, most calls are found through the index alone.
TEST_F(RegistryCallsTest, RememberedCallsRunWhatTheWalkRuns) {
  // Registered addresses come first among those called, `registered` of them.
  struct Addresses {
    std::vector<std::string> called;
    size_t registered;
  };
  Addresses many{{}, 0};
  for (int n = 0; n < 40; ++n) many.called.push_back("N" + std::to_string(n));
  many.registered = many.called.size();
  for (int n = 0; n < 40; n += 3) {
    many.called.push_back(" n" + std::to_string(n) + " ");
    many.called.push_back("N" + std::to_string(n) + "()");
    many.called.push_back("n" + std::to_string(n) + " (7, 'x')");
  }
  many.called.push_back("C");
  for (const Addresses& addresses :
       {Addresses{{"A", " a ", "B", "A()", "a (7, 'x')", "C"}, 3}, many}) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    KV_NEWSERVER("Server2", "Slave", "000");
    RunWhatTheWalkRuns(addresses.called, addresses.registered);
  }
}

void RegistryCallsTest::RunWhatTheWalkRuns(const std::vector<std::string>& addresses,
                                           size_t registered) {
  const char* const kTexts[] = {"ANOTHER()", "OTHER()", "WIN32EVENTS()", "OTHER(1)"};
  std::mt19937 random(20261219);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto any = [&](const auto& list) { return std::string(list[pick(std::size(list))]); };
  for (int step = 0; step < 4000; ++step) {
    switch (pick(14)) {
      case 0:
      case 1:
        KV_NEWR(any(kTexts), std::string(addresses[pick(registered)]) + (pick(2) == 0 ? "" : " "));
        break;
      case 2: {  // a call text changed in place, and told
        const rt::Value& table = Var(var::kResistances);
        if (table.Len() == 0) break;
        table.At(1 + pick(table.Len())).Set(code_row::kCallText, any(kTexts));
        NoteChanged(var::kResistances);
        break;
      }
      case 3: {  // another holder of the table appends
        const rt::Value holder = Var(var::kResistances);
        holder.Append(pick(5) == 0
                          ? rt::Value::ArrayOf({"1", "OTHER()", "A"})
                          : rt::Value::ArrayOf({Var(var::kActiveServer), any(kTexts),
                                                std::string(addresses[pick(registered)])}));
        break;
      }
      case 4:
        if (pick(10) == 0) Var(var::kResistances) = rt::Value::NewArray();
        break;
      case 5:
        Var(var::kActiveServer) = static_cast<double>(1 + pick(2));
        break;
      case 6:
      case 7: {  // a row changed in place through a second holder, telling nothing
        const rt::Value holder = Var(var::kResistances);
        if (holder.Len() == 0) break;
        const size_t cell = 1 + pick(code_row::kCellCount);
        const rt::Value value =
            cell == code_row::kServer     ? rt::Value(static_cast<double>(1 + pick(2)))
            : cell == code_row::kCallText ? rt::Value(any(kTexts))
                                          : rt::Value(addresses[pick(registered)]);
        testing::ChangeRowUntold(holder, 1 + pick(holder.Len()), cell, value,
                                 pick(testing::kUntoldRowChanges));
        break;
      }
      case 8: {  // the table put aside while a call is made, changed and put back
        const rt::Value aside = Var(var::kResistances);
        Var(var::kResistances) = rt::Value::NewArray();
        KV_CALLR(any(addresses));
        if (aside.Len() > 0) {
          testing::ChangeRowUntold(aside, 1 + pick(aside.Len()), code_row::kAddress,
                                   addresses[pick(registered)], pick(testing::kUntoldRowChanges));
        }
        Var(var::kResistances) = aside;
        break;
      }
      default:
        break;
    }
    const std::string address = any(addresses);
    const std::string remembered = Outcome([&] { return KV_CALLR(address); });
    const std::string walked = Outcome([&] { return Walked(address); });
    ASSERT_EQ(remembered, walked) << "step " << step << " address '" << address << "'";
  }
}

}  // namespace
}  // namespace kv
