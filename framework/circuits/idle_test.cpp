/*
 * Tests the idle list through its public calls. Entries are added under a chosen active server,
 * KV_DOEVENTS or KV_SLEEPT runs them, and the recorded calls are compared with the expected order.
 * Each recorded call is written as name@active server. The cases cover an empty list, putting back
 * the caller's server, whose shutdown cell is read, entries appended during a run, an entry
 * without a server, the timing of a wait, and how LeadingNumber reads a text.
 */
#include "framework/circuits/idle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "runtime/procedures.h"

namespace kv {
namespace {

using testing::Calls;
using Strings = std::vector<std::string>;

class IdleTest : public FrameworkTest {
 protected:
  IdleTest() { testing::RegisterRecorders(); }

  // Servers 1 and 2, each with WIN32EVENTS() registered under "TICK".
  void TwoServersWithTicks() {
    KV_NEWSERVER("Server1", "Slave", "000");
    KV_NEWR("WIN32EVENTS()", "TICK");
    KV_NEWSERVER("Server2", "Slave", "000");
    KV_NEWR("OTHER()", "TICK");
  }
  // KV_AS is set directly, so the entry that KV_ADDRES appends records this server number.
  static void AddIdleFor(int server) {
    rt::Assign(var::kActiveServer.text(), server);
    KV_ADDRES("TICK");
  }
  static void ShutDown(int server) { Cell(var::kServers, server, server_row::kShutdown) = true; }
};

TEST_F(IdleTest, EmptyListReadsNoServerRow) {
  KV_DOEVENTS();  // KV_AS is 0: reading a server row would raise
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_EQ(Var(var::kActiveServer).number(), 0);
}

TEST_F(IdleTest, EachEntryRunsWithItsOwnServerAndTheCallersComesBack) {
  TwoServersWithTicks();
  AddIdleFor(1);
  AddIdleFor(2);
  AddIdleFor(1);
  // The caller is server 2. After the run KV_AS must be 2 again, not 1, which the last entry left
  // active.
  rt::Assign(var::kActiveServer.text(), 2);
  KV_DOEVENTS();
  EXPECT_EQ(Calls(), (Strings{"WIN32EVENTS()@1", "OTHER()@2", "WIN32EVENTS()@1"}));
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);
  EXPECT_EQ(Cell(var::kIdle, 2, idle_row::kServer).number(), 2);
  EXPECT_EQ(Cell(var::kIdle, 2, idle_row::kAddress).text(), "TICK");
}

TEST_F(IdleTest, ShutdownIsReadFromTheServerActiveAtEachEntry) {
  TwoServersWithTicks();
  AddIdleFor(1);
  AddIdleFor(2);
  AddIdleFor(1);
  AddIdleFor(2);
  const struct {
    int caller;
    int shut_down;
    Strings runs;
  } kCases[] = {
      {1, 1, {}},  // the caller's server is shut down: nothing runs
      // The third entry reads server 2's cell, which the second left active.
      {1, 2, {"WIN32EVENTS()@1", "OTHER()@2"}},
      {2, 1, {"WIN32EVENTS()@1"}},
  };
  // Take case {2, 1}. Server 2's cell is false, so entry 1 runs under server 1. That leaves server
  // 1 active, and its cell is true, so entries 2 to 4 are skipped.
  for (const auto& c : kCases) {
    // Both cells are reset in every case, because ShutDown only sets one and an earlier case
    // leaves its own set.
    Cell(var::kServers, 1, server_row::kShutdown) = false;
    Cell(var::kServers, 2, server_row::kShutdown) = false;
    ShutDown(c.shut_down);
    rt::Assign(var::kActiveServer.text(), c.caller);
    Calls().clear();
    KV_DOEVENTS();
    EXPECT_EQ(Calls(), c.runs) << "caller " << c.caller << ", shut down " << c.shut_down;
    EXPECT_EQ(Var(var::kActiveServer).number(), c.caller);
  }
}

// An idle entry that adds one more entry the first time it runs.
rt::Value AddOnce(rt::Args) {
  // It adds only while GROW is the single entry, so the appended TICK entry does not add again and
  // the run ends.
  if (StateVar(var::kIdle).Len() == 1) KV_ADDRES("TICK");
  return rt::Value();
}

TEST_F(IdleTest, EntryAddedWhileTheListRunsRunsInTheSameCall) {
  rt::RegisterProcedure("ADD_ONCE", AddOnce);
  KV_NEWSERVER("Server1", "Slave", "000");
  KV_NEWR("ADD_ONCE()", "GROW");
  KV_NEWR("WIN32EVENTS()", "TICK");
  KV_ADDRES("GROW");
  // GROW runs ADD_ONCE, which is not a recorder. The TICK entry it appends runs in the same call
  // and is the only call recorded.
  KV_DOEVENTS();
  EXPECT_EQ(Calls(), Strings{"WIN32EVENTS()@1"});
}

TEST_F(IdleTest, EntryAddedWithoutAServerRaisesWhenTheListRuns) {
  // No server exists, so KV_AS is 0 and reading its row inside KV_DOEVENTS raises the bound error.
  KV_ADDRES("TICK");
  KV_DOEVENTS();
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
}

TEST_F(IdleTest, SleepRunsTheIdleListUntilTheTimeHasGone) {
  KV_NEWSERVER("Server1", "Slave", "000");
  KV_NEWR("WIN32EVENTS()", "TICK");
  KV_ADDRES("TICK");
  // Each of these texts reads as 0 or less, so none of them runs the list.
  for (const char* no_wait : {"0", "-3", "abc", ""}) {
    KV_SLEEPT(no_wait);
    EXPECT_TRUE(Calls().empty()) << no_wait;
  }
  const auto start = std::chrono::steady_clock::now();
  KV_SLEEPT("0.2");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  // More than one call shows that the list ran over and over during the wait.
  EXPECT_GT(Calls().size(), 1u);
  // A number is not a text, so it raises the argument error once.
  KV_SLEEPT(2);
  EXPECT_EQ(hook_.errors().size(), 1u);
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenArgument);
}

TEST(LeadingNumberTest, ReadsTheNumberATextBeginsWith) {
  const struct {
    const char* text;
    double number;
  } kCases[] = {{"2", 2},   {"  2.5s", 2.5}, {"-3", -3}, {"+1", 1},  {".5", 0.5},
                {"abc", 0}, {"", 0},         {"1e3", 1}, {"\t2", 0}, {"12.25.1", 12.25}};
  // Only the space is skipped, so "\t2" reads 0. "1e3" stops at the exponent and reads 1.
  for (const auto& c : kCases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace kv
