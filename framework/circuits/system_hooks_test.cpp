/*
 * Drives the hook functions with framework call texts through Run and checks the stored lists, the
 * recorded calls, the active server and the errors raised. Registered call texts such as OTHER()
 * and ANOTHER() are recorders: Calls() lists each run as text@server, and SetBody gives them
 * statements to run besides. Cases that need a fresh framework start with KV_ON. Servers are
 * expected to get indexes 1, 2, … in creation order, and the expected entries and calls rely on
 * this. hook_ collects raised errors, and CountsOf(var::kSystemHooks).changes is compared to see
 * whether the hook table was edited.
 */
#include "framework/circuits/system_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"

namespace kv {
namespace {

using testing::Calls;
using testing::Literal;
using Strings = std::vector<std::string>;

// Each event's hook address, written out independently of the code.
const char* const kAddresses[] = {
    R"(Circuits\networks_data_events\Atoms_Events\atom_open)",
    R"(Circuits\networks_data_events\Atoms_Events\atom_close)",
    R"(Circuits\networks_data_events\Shells_Events\shell_open)",
    R"(Circuits\networks_data_events\Shells_Events\shell_close)",
    R"(Circuits\networks_data_events\SubShells_Events\subshell_open)",
    R"(Circuits\networks_data_events\SubShells_Events\subshell_close)",
    R"(Circuits\networks_data_events\SubShells_Events\electron_add)",
    R"(Circuits\networks_data_events\SubShells_Events\electron_delete)",
    R"(Circuits\networks_data_events\SubShells_Events\electron_read)",
    R"(Circuits\networks_data_events\SubShells_Events\electron_change)",
    R"(Circuits\networks_data_events\Vessels_Events\vessel_open)",
    R"(Circuits\networks_data_events\Vessels_Events\vessel_close)",
    R"(Circuits\networks_data_events\Reactions_Events\Reaction_open)",
    R"(Circuits\networks_data_events\Reactions_Events\Reaction_close)",
    R"(Circuits\networks_Code_events\Circuit_Events\Circuit_Start)",
    R"(Circuits\networks_Code_events\Circuit_Events\Circuit_end)",
    R"(Circuits\networks_Code_events\Branch_Events\Branch_Start)",
    R"(Circuits\networks_Code_events\Branch_Events\Branch_end)",
    R"(Circuits\networks_Code_events\Resistances_Events\Resistance_Start)",
    R"(Circuits\networks_Code_events\Resistances_Events\Resistance_end)",
    R"(Circuits\networks_veto_events\Veto_Events\Veto_request)",
    R"(Circuits\networks_veto_events\Veto_Events\Veto_accepted)",
    R"(Circuits\networks_veto_events\Veto_Events\Veto_refused)",
};
// Keeps the copied table the same length as the event count, so a new event fails to compile until
// its address is written here.
static_assert(std::size(kAddresses) == kSystemEventCount);

const char* const kAtomOpen = kAddresses[0];

class SystemHooksTest : public FrameworkTest {
 protected:
  SystemHooksTest() { testing::RegisterRecorders(); }

  static void NewServer(const std::string& name, const std::string& type) {
    Run("KV_NEWSERVER('" + name + "', '" + type + "', '0')");
  }
  // Creates a server and starts its loop as the run loop would.
  static void Start(const std::string& name, const std::string& type) {
    NewServer(name, type);
    Run("KV_SYSWORK()");
  }
  // Registers `call_text` under `address` for the active server.
  static void Register(const std::string& call_text, const std::string& address) {
    Run("KV_NEWR('" + call_text + "', '" + address + "')");
  }
  // Reads the table afresh each time, so a list replaced by KV_ON is seen.
  static rt::Value HookList(size_t event) { return Var(var::kSystemHooks).At(event); }
  static void SetActive(int server) { Var(var::kActiveServer) = server; }
};

TEST_F(SystemHooksTest, HookServersRegisterTheirEventsInTheCurrentNet) {
  // Each case gives a server type, the type number its entries carry and its event range; KORVANE
  // covers all 23 events.
  const struct {
    const char* type;
    int number;
    int first;
    int last;
  } kCases[] = {
      {"DATA", 7, 1, 14},        {"CODE", 8, 15, 20},        {"VETO", 9, 21, 23},
      {"SUPER DATA", 10, 1, 14}, {"SUPER CODE", 11, 15, 20}, {"SUPER VETO", 12, 21, 23},
      {"KORVANE", 13, 1, 23},
  };
  for (const auto& c : kCases) {
    // Each case starts again from KV_ON, so hub is expected to be server 1 and the hook server
    // server 2.
    Run("KV_ON()");
    Start("hub", "NETWORK");
    NewServer("hooks", c.type);
    // A hook server's KV_SYSWORK answers false, and its entries are expected with the net stored
    // as HUB.
    EXPECT_FALSE(Run("KV_SYSWORK()").logical()) << c.type;
    for (int event = 1; event <= kSystemEventCount; ++event) {
      const std::string entries = Literal(HookList(event));
      if (event < c.first || event > c.last) {
        EXPECT_EQ(entries, "{}") << c.type << " " << event;
      } else {
        EXPECT_EQ(entries, "{{'" + std::string(kAddresses[event - 1]) + "'," +
                               std::to_string(c.number) + ",'HUB',2}}")
            << c.type << " " << event;
      }
    }
  }
  // Outside any net the entries carry the empty net name.
  Run("KV_ON()");
  // Lowercase 'veto' is expected to register like VETO, with type 9, as server 1 in no net.
  Start("hooks", "veto");
  EXPECT_EQ(Literal(HookList(22)), "{{'" + std::string(kAddresses[21]) + "',9,'',1}}");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SystemHooksTest, SwitchOffRunsNothingAndLeavesTheFlag) {
  Register("OTHER()", kAtomOpen);
  // Gives event 1 an entry, so a run would have something to call if the switch were on.
  Run("KV_SYSADD(1, '" + std::string(kAtomOpen) + "', 0, '')");
  EXPECT_FALSE(Run("KV_SYSSTATUS()").logical());
  Run("KV_SFOFF()");
  // No hook runs, so the answer is true and the flag keeps the false that KV_SFOFF left.
  EXPECT_TRUE(Run("KV_SYSRUN(1)").logical());
  EXPECT_FALSE(Sysmem(sysmem::kHookResult).logical());
  EXPECT_TRUE(Run("KV_SYSRUN(99)").logical());  // the number is not even looked at
  EXPECT_TRUE(Calls().empty());

  Run("KV_SYSON()");
  EXPECT_TRUE(Run("KV_SYSSTATUS()").logical());
  Run("KV_SYSOFF()");
  EXPECT_FALSE(Run("KV_SYSSTATUS()").logical());
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SystemHooksTest, HookRunsTheRegisteringServersCallText) {
  Start("hooks", "DATA");
  // Two servers register different call texts under the same address; only server 1, the DATA hook
  // server, has an event-1 entry.
  Register("OTHER()", kAtomOpen);
  NewServer("caller", "Slave");
  Register("ANOTHER()", kAtomOpen);
  // OTHER creates a server while it runs, which shows that KV_AS still returns to the caller,
  // server 2.
  testing::SetBody("OTHER", {"KV_NEWSERVER('made', 'Slave', '0')"});
  Run("KV_SYSON()");
  EXPECT_TRUE(Run("KV_SYSRUN(1)").logical());
  EXPECT_EQ(Calls(), Strings{"OTHER()@1"});
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);  // the caller again
  Calls().clear();
  Run("KV_SYSRUN(2)");  // registered, but no call text under its address
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SystemHooksTest, AnswerIsTheFlagThatTheLastHookLeaves) {
  // The answer follows the second hook alone. With KV_SFOFF in the first hook only, the answer is
  // still true, because the flag was reset before the second hook ran.
  const struct {
    Strings first;  // what each hook does besides recording its call
    Strings second;
    bool answer;
  } kCases[] = {
      {{"KV_SFOFF()"}, {}, true},
      {{}, {"KV_SFOFF()"}, false},
      {{"KV_SFOFF()"}, {"KV_SFOFF()"}, false},
      {{}, {}, true},
      {{"KV_SFOFF()", "KV_SFON()"}, {}, true},
  };
  for (const auto& c : kCases) {
    Run("KV_ON()");
    Calls().clear();
    Start("one", "DATA");
    Register("OTHER()", kAtomOpen);
    Start("two", "DATA");
    Register("ANOTHER()", kAtomOpen);
    testing::SetBody("OTHER", c.first);
    testing::SetBody("ANOTHER", c.second);
    Run("KV_SYSON()");
    EXPECT_EQ(Run("KV_SYSRUN(1)").logical(), c.answer);
    EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "ANOTHER()@2"}));
    EXPECT_TRUE(Sysmem(sysmem::kHookResult).logical());  // set back after each hook
  }
}

TEST_F(SystemHooksTest, FlagLeftFalseOutsideAHookAnswersTheNextRunsFirstHook) {
  Start("hooks", "DATA");
  Register("OTHER()", kAtomOpen);
  Run("KV_SYSON()");
  Run("KV_SFOFF()");
  EXPECT_FALSE(Sysmem(sysmem::kHookResult).logical());
  // The hook leaves the flag alone, so the false from KV_SFOFF answers this run; the reset makes
  // the next run true.
  EXPECT_FALSE(Run("KV_SYSRUN(1)").logical());
  EXPECT_TRUE(Run("KV_SYSRUN(1)").logical());
  Run("KV_SFOFF()");
  EXPECT_FALSE(Run("KV_SYSRUN(2)").logical());  // a hook with no call text, too
  Run("KV_SFOFF()");
  testing::SetBody("OTHER", {"KV_SFON()"});
  EXPECT_TRUE(Run("KV_SYSRUN(1)").logical());
}

TEST_F(SystemHooksTest, RunTakesTheEntriesOfTheCallersNet) {
  Start("outside", "DATA");  // registered while no net was current
  Register("OTHER()", kAtomOpen);
  Start("hub", "NETWORK");
  Start("inside", "DATA");
  Register("ANOTHER()", kAtomOpen);
  // A second event-1 entry for server 3, with net ' hub ', which matches HUB only after trimming
  // and upper-casing.
  Run("KV_SYSADD(1, '" + std::string(kAtomOpen) + "', 0, ' hub ')");  // server 3 again
  Start("member", "Slave");
  NewServer("loner", "Slave");
  Run("KV_SYSON()");
  // Servers are 1 outside, 2 hub, 3 inside, 4 member and 5 loner. HUB members run server 3 twice
  // because both HUB entries match.
  const struct {
    int caller;
    Strings runs;
  } kCases[] = {
      {5, {"OTHER()@1"}},                   // in no net
      {1, {"OTHER()@1"}},                   // a hook server is no member either
      {4, {"ANOTHER()@3", "ANOTHER()@3"}},  // a member of HUB
      {2, {"ANOTHER()@3", "ANOTHER()@3"}},  // the net's creator
  };
  for (const auto& c : kCases) {
    Calls().clear();
    SetActive(c.caller);
    Run("KV_SYSRUN(1)");
    EXPECT_EQ(Calls(), c.runs) << c.caller;
    EXPECT_EQ(Var(var::kActiveServer).number(), c.caller);
  }
}

TEST_F(SystemHooksTest, RunCountsTheListAgainBeforeEveryEntry) {
  NewServer("s", "Slave");
  // Call texts under A, B and C let each entry show which recorder runs.
  Register("OTHER()", "A");
  Register("ANOTHER()", "B");
  Register("WIN32EVENTS()", "C");
  Run("KV_SYSON()");

  // An entry added by a hook runs in the same walk.
  Run("KV_SYSADD(1, 'A', 0, '')");
  testing::SetBody("OTHER", {"KV_SYSADD(1, 'B', 0, '')"});
  Run("KV_SYSRUN(1)");
  EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "ANOTHER()@1"}));

  // An entry removed by a hook does not run; the ones after it move up.
  Calls().clear();
  Run("KV_SYSADD(2, 'A', 0, '')");
  Run("KV_SYSADD(2, 'B', 0, '')");
  Run("KV_SYSADD(2, 'C', 0, '')");
  testing::SetBody("OTHER", {"KV_SYSDEL(2, 'B', 0, '')"});
  Run("KV_SYSRUN(2)");
  // After the first hook deletes entry 2, C moves up to index 2 and the next pass reads it, so
  // WIN32EVENTS runs and ANOTHER does not.
  EXPECT_EQ(Calls(), (Strings{"OTHER()@1", "WIN32EVENTS()@1"}));

  // A hook that resets the framework ends the walk.
  Calls().clear();
  Run("KV_SYSADD(3, 'A', 0, '')");
  Run("KV_SYSADD(3, 'B', 0, '')");
  testing::SetBody("OTHER", {"KV_ON()"});
  Run("KV_SYSRUN(3)");
  // KV_ON inside the hook replaces the lists, so the length read again ends the walk before B.
  EXPECT_EQ(Calls(), Strings{"OTHER()@1"});
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SystemHooksTest, DeleteRemovesTheEntriesMatchingAsStored) {
  // Five event-2 entries differ in address case, address, type and net. The event-3 entry shows
  // that a deletion stays within its event.
  const char* const kEntries[] = {
      R"(KV_SYSADD(2, 'Circuits\A', 7, 'N'))", R"(KV_SYSADD(2, 'Circuits\B', 7, 'NET'))",
      R"(KV_SYSADD(2, 'Circuits\A', 8, 'N'))", R"(KV_SYSADD(2, 'Circuits\A', 7, ''))",
      R"(KV_SYSADD(2, 'circuits\a', 7, 'n'))",
  };
  // Trace of the third case: 'Circuits\A' with net prefix 'N' removes only the first entry. The
  // fourth entry's net '' does not begin with 'N', and the fifth differs in letter case.
  const struct {
    const char* call;
    const char* left;  // the addresses, type numbers and nets that stay
  } kCases[] = {
      // Every entry of the type, neighbours included.
      {R"(KV_SYSDEL(2, '', 7, ''))", R"(Circuits\A 8 N)"},
      // Letter case counts.
      {R"(KV_SYSDEL(2, 'CIRCUITS\A', 7, ''))",
       R"(Circuits\A 7 N|Circuits\B 7 NET|Circuits\A 8 N|Circuits\A 7 |circuits\a 7 n)"},
      {R"(KV_SYSDEL(2, 'Circuits\A', 7, 'N'))",
       R"(Circuits\B 7 NET|Circuits\A 8 N|Circuits\A 7 |circuits\a 7 n)"},
      {R"(KV_SYSDEL(2, 'Circuits\', 7, 'NE'))",
       R"(Circuits\A 7 N|Circuits\A 8 N|Circuits\A 7 |circuits\a 7 n)"},
      {R"(KV_SYSDEL(2, 'Circuits\A ', 7, ''))",  // blanks count
       R"(Circuits\A 7 N|Circuits\B 7 NET|Circuits\A 8 N|Circuits\A 7 |circuits\a 7 n)"},
      {R"(KV_SYSDEL(2, '', 9, ''))",
       R"(Circuits\A 7 N|Circuits\B 7 NET|Circuits\A 8 N|Circuits\A 7 |circuits\a 7 n)"},
  };
  for (const auto& c : kCases) {
    Run("KV_ON()");
    Run("KV_SYSADD(3, '', 7, '')");
    for (const char* entry : kEntries) Run(entry);
    // Taken before the delete; the count must rise exactly when an entry was removed.
    const uint64_t changes = CountsOf(var::kSystemHooks).changes;
    Run(c.call);
    std::string left;
    for (const rt::Value& hook : HookList(2).Elements()) {
      if (!left.empty()) left += "|";
      left += hook.At(hook_row::kAddress).text() + " " +
              rt::NumberText(hook.At(hook_row::kServerType).number()) + " " +
              hook.At(hook_row::kNetName).text();
    }
    EXPECT_EQ(left, c.left) << c.call;
    EXPECT_EQ(CountsOf(var::kSystemHooks).changes > changes,
              HookList(2).Len() < std::size(kEntries))
        << c.call;
    EXPECT_EQ(HookList(3).Len(), 1u) << c.call;  // other events untouched
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SystemHooksTest, EventNumberOutsideTheListsRaisesItsError) {
  Run("KV_NEWSERVER('s', 'Slave', '0')");
  Run("KV_SYSON()");
  Var(var::kSystemHooks).Append(rt::Value::NewArray());  // a 24th list changes nothing
  // Out-of-range numbers, a huge one included, raise the bound error; a text or NIL raises the
  // argument error.
  const struct {
    const char* event;
    const char* error;
  } kCases[] = {{"0", "2/1132"},          {"24", "2/1132"},  {"-1", "2/1132"},
                {"1000000000", "2/1132"}, {"'1'", "1/1100"}, {"NIL", "1/1100"}};
  for (const auto& c : kCases) {
    const std::string event = c.event;
    for (const std::string& call :
         {"KV_SYSADD(" + event + ", 'A', 0, '')", "KV_SYSDEL(" + event + ", '', 0, '')",
          "KV_SYSRUN(" + event + ")"}) {
      hook_.clear();
      const rt::Value result = Run(call);
      EXPECT_EQ(OnlyError(), c.error) << call;
      if (call.starts_with("KV_SYSRUN")) {
        EXPECT_TRUE(result.logical()) << call;
      }
    }
  }
  // No call wrote to any list, the appended 24th included.
  for (size_t list = 1; list <= Var(var::kSystemHooks).Len(); ++list) {
    EXPECT_EQ(HookList(list).Len(), 0u) << list;
  }
}

TEST_F(SystemHooksTest, AddStoresItsArgumentsAndTheActiveServer) {
  // Taken before the server exists, so the two adds are the only hook-table edits counted.
  const uint64_t changes = CountsOf(var::kSystemHooks).changes;
  Run("KV_NEWSERVER('s', 'Slave', '0')");
  // A text type and a number net are stored just as given, along with the active server 1.
  Run("KV_SYSADD(23, ' any ', 'x', 5)");
  Run("KV_SYSADD(23, ' any ', 'x', 5)");  // no duplicate check
  EXPECT_EQ(Literal(HookList(23)), "{{' any ','x',5,1},{' any ','x',5,1}}");
  EXPECT_EQ(CountsOf(var::kSystemHooks).changes, changes + 2);
}

}  // namespace
}  // namespace kv
