/*
 * Tests of KV_FIREON through scripted servers. Each case builds servers, circuits, branches and
 * resistances with the testing helpers and gives a script of steps, each naming an entry, a call
 * count and code to run. Judging by the expected traces, a count of n runs the code at that
 * entry's n-th call and 0 runs it at every call. A run's trace lists each entry that ran, with the
 * server it ran on, and is compared with the expected order. Later tests check the names the loop
 * leaves behind, the missing-server error, and the level-2 poll's handling of the user's work
 * area.
 */
#include "framework/circuits/run_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "framework/circuits/fire_controls.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/messaging/message_poll.h"
#include "framework/messaging/messaging_seams.h"
#include "framework/testing/fire_script.h"
#include "framework/testing/test_fixture.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using testing::Branch;
using testing::Circuit;
using testing::Do;
using testing::Idle;
using testing::Resistance;
using testing::ScriptStep;
using testing::Server;
using testing::Start;
using testing::Trace;
using Strings = std::vector<std::string>;

// The expected trace, "@1" added to each entry that names no server.
Strings OnServer1(Strings entries) {
  // Entries that already name a server, such as "i2@2", are kept; others get server 1, so "idle"
  // becomes "idle@1".
  for (std::string& entry : entries) {
    if (entry.find('@') == std::string::npos) entry += "@1";
  }
  return entries;
}

// A case's description, the code that defines its program (run after KV_ON and the script's
// start), its script steps and the trace it must produce.
struct ScriptCase {
  const char* what;
  std::function<void()> define;
  std::vector<ScriptStep> steps;
  Strings trace;
};

// One circuit "C" with companion "comp" and branch "B" of server 1, an idle
// entry "idle" and the resistances R1, R2, ... running r1, r2, ...
void OneBranch(int resistances, const std::string& companion = "comp") {
  // A companion of "" gives the circuit none, so no "comp" entries appear. A count of 0 leaves the
  // circuit and branch with no resistances.
  Server("S1");
  Idle("idle");
  Circuit("C", "ON", companion);
  Branch("B", "ON");
  for (int n = 1; n <= resistances; ++n) {
    Resistance("R" + std::to_string(n), "r" + std::to_string(n));
  }
}

// Built once, on first call; the define lambdas run only later, one per case, in the test below.
const std::vector<ScriptCase>& Cases() {
  static const std::vector<ScriptCase> cases = {
      {"no circuit of any server: the start resistance and the start-up, nothing else",
       [] {
         Server("S1");
         Start("start");
         Idle("idle");
       },
       {},
       OnServer1({"start"})},
      {"a hook server's start-up answers false: the start resistance alone runs",
       [] {
         Server("S1", "Data");
         Start("start");
         Idle("idle");
         Circuit("C", "ON", "comp");
         Branch("B", "ON");
         Resistance("R", "r");
       },
       {},
       OnServer1({"start"})},
      {"a circuit switched off runs its companion once per pass, which sees the names",
       [] {
         Server("S1");
         Idle("idle");
         Circuit("C", "OFF", "comp");
         Branch("B", "ON");
         Resistance("R", "r");
       },
       {{"comp", 0, "NAMES()"}, {"comp", 2, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "names C/No branch/No resistance", "idle", "comp",
                  "names C/No branch/No resistance"})},
      {"' on ' and 'Online' are on, the empty text and 'OFF' are off",
       [] {
         Server("S1");
         Idle("idle");
         Circuit("C", " on ");
         Branch("B1", " on ");
         Resistance("R", "r1");
         Branch("B2", "");
         Resistance("R", "r2");
         Branch("B3", "OFF");
         Resistance("R", "r3");
         Branch("B4", "Online");
         Resistance("R", "r4");
       },
       {{"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "r4", "idle"})},
      {"a companion switching its own circuit off: this visit fires, later passes do not",
       [] { OneBranch(2); },
       {{"comp", 1, "KV_WCIRCUIT('c')"}, {"comp", 1, "KV_SMSOFF()"}, {"idle", 5, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp", "r1", "comp", "idle", "comp", "r2", "comp", "idle",
                  "idle", "comp", "idle", "comp"})},
      {"a resistance switching its own branch off: the rest of the pass fires, then none",
       [] { OneBranch(2, ""); },
       {{"r1", 1, "KV_WCIRCUIT('C')"},
        {"r1", 1, "KV_WBRANCH(' b ')"},
        {"r1", 1, "KV_SSOFF()"},
        {"idle", 5, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "r2", "idle", "idle", "idle"})},
      {"a resistance without code: the companion runs around it, the idle list after it",
       [] {
         OneBranch(0);
         Resistance("R1", "");
         Resistance("R2", "r2");
       },
       {{"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp", "comp", "idle", "comp", "r2", "comp", "idle"})},
      {"direction 3: ascending with the companion around, then descending after the start",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDDU()");
       },
       {{"idle", 5, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "comp", "r1", "comp", "idle", "comp", "r2", "comp",
                  "idle", "start", "r2", "comp", "idle", "start", "r1", "comp", "idle"})},
      {"direction 4 runs the descending pass alone",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDUD()");
       },
       {{"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "start", "r2", "comp", "idle", "start", "r1", "comp",
                  "idle"})},
      {"direction 2 as direction 4",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDUP()");
       },
       {{"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "start", "r2", "comp", "idle", "start", "r1", "comp",
                  "idle"})},
      {"restart in an ascending pass, direction 3: the last row fires descending, then row 1",
       [] {
         OneBranch(3);
         Start("start");
         Do("KV_SDDU()");
       },
       {{"r1", 1, "KV_RESTART()"}, {"comp", 5, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "comp", "r1", "comp", "idle", "start", "r3", "comp",
                  "idle", "comp"})},
      {"restart in an ascending pass, direction 3, the last row another branch's",
       [] {
         OneBranch(3);
         Start("start");
         Branch("B2", "ON");
         Resistance("X", "x");
         Do("KV_SDDU()");
       },
       {{"r1", 1, "KV_RESTART()"}, {"comp", 4, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "comp", "r1", "comp", "idle", "comp"})},
      {"shutdown in an ascending pass: nothing more runs",
       [] { OneBranch(2); },
       {{"r1", 1, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp", "r1"})},
      {"shutdown in a descending pass: the row's companion still runs, the idle list skips",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDUP()");
       },
       {{"r2", 1, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "start", "r2", "comp"})},
      {"a server without circuits beside another's ends the pass its idle entry shuts it",
       [] {
         Server("S1");
         Circuit("C", "ON", "comp1");
         Branch("B", "ON");
         Resistance("R", "r1");
         Idle("i1");
         Server("S2");
         Idle("i2");
       },
       {{"i2", 2, "KV_SHUTDOWN()"}},
       {"i1@1", "i2@2", "i1@1", "i2@2"}},
      {"a blank at the end of a circuit name stays inside the address",
       [] {
         Server("S1");
         Idle("idle");
         Circuit("C ", "ON");
         Branch("B", "ON");
         Resistance("R", "inner");
         // The registration leaves out the blank after "C". The loop builds its address from the
         // stored name "C ", so "inner" still runs and "outer" never does.
         Do(R"x(KV_NEWR("T('outer')", 'Circuits\C\B\R'))x");
       },
       {{"idle", 2, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "inner", "idle"})},
      {"KV_SMSR during the loop leaves the loop's start resistance",
       [] {
         OneBranch(1, "");
         Start("start");
         Do(R"x(KV_NEWR("T('start2')", 'start:start2'))x");
         Do("KV_SDUP()");
       },
       {{"r1", 1, "KV_SMSR('start:start2')"}, {"idle", 4, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "start", "r1", "idle", "idle", "start", "r1", "idle"})},
      {"two servers with circuit 1: the loop fires the active server's rows only",
       [] {
         Server("S1");
         Circuit("A", "ON");
         Branch("B", "ON");
         Resistance("R", "s1");
         Server("S2");
         Circuit("A", "ON");
         Branch("B", "ON");
         Resistance("R", "s2");
         Idle("idle");
       },
       {{"idle", 2, "KV_SHUTDOWN()"}},
       {"idle@2", "s2@2", "idle@2"}},
      {"a nested loop runs to its own shutdown test; the outer one ends at its next",
       [] { OneBranch(1); },
       {{"r1", 1, "KV_FIREON()"}, {"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp", "r1", "idle", "comp", "comp", "r1", "comp", "idle"})},
      {"code that leaves another server active turns the walks to that server's rows",
       [] {
         Server("S1");
         Circuit("C", "ON");
         Branch("B", "ON");
         Resistance("R1", "a1");
         Server("S2");
         Circuit("C", "ON");
         Branch("B", "ON");
         Resistance("R1", "b1");
         // R2 goes to server 1, but a1 switches to server 2 first, so a2 never runs.
         Do("SWITCHTO(1)");
         Resistance("R2", "a2");
       },
       {{"a1", 1, "SWITCHTO(2)"}, {"b1", 2, "KV_SHUTDOWN()"}},
       {"a1@1", "b1@2", "b1@2"}},
      {"rows appended during an ascending pass are reached in it",
       [] { OneBranch(2, ""); },
       {{"r1", 1, "KV_NRESIS('R3')"},
        {"r1", 1, R"x(KV_NEWR("T('r3')", 'Circuits\C\B\R3'))x"},
        {"idle", 4, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "r2", "idle", "r3", "idle"})},
      {"a restart asked for before the loop is acted on in its first pass",
       [] {
         OneBranch(1);
         Do("KV_RESTART()");
       },
       {{"comp", 4, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp", "r1", "comp", "idle", "comp"})},
      {"restart in a descending pass: its row completes, then the walk begins again at row 1",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDUP()");
       },
       {{"r2", 1, "KV_RESTART()"}, {"comp", 4, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "start", "r2", "comp", "idle", "comp", "start", "r2",
                  "comp"})},
      {"a restart asked for by a companion: the branch walk still fires its first row",
       [] { OneBranch(2); },
       {{"comp", 1, "KV_RESTART()"}, {"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1(
           {"idle", "comp", "comp", "r1", "comp", "idle", "comp", "comp", "r1", "comp", "idle"})},
      {"a fire direction other than 1 to 4 runs no pass; the branch's name is still shown",
       [] {
         OneBranch(1);
         // Direction 5 is set directly in the server row, since the direction verbs set only the
         // values 1 to 4.
         rt::Variable(var::kServers.text()).At(1).Set(server_row::kFireDirection, 5);
       },
       {{"idle", 0, "NAMES()"}, {"idle", 2, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "names 0/0/0", "comp", "idle", "names C/B/No resistance", "comp"})},
      {"a companion shutting the server down before a resistance: the resistance does not run",
       [] { OneBranch(1); },
       {{"comp", 2, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "comp", "comp"})},
      // Rows rewritten in place by code (SETCELL tells no framework verb): the
      // walk tests each row as it stands when it reaches it.
      {"a resistance moving row 2 of KV_RES into the firing branch: it fires in that pass",
       [] {
         OneBranch(1, "");
         Branch("B2", "ON");
         Resistance("R2", "r2");
       },
       {{"r1", 1, "SETCELL('KV_RES', 2, 3, 1)"}, {"idle", 4, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "idle", "idle"})},
      {"a resistance moving row 2 of KV_RES out of the firing branch: it no longer fires there",
       [] {
         OneBranch(2, "");
         Branch("B2", "ON");
       },
       {{"r1", 1, "SETCELL('KV_RES', 2, 3, 2)"}, {"idle", 4, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "idle", "idle"})},
      {"a resistance moving row 2 of KV_BRANCHES into the firing circuit: it is visited",
       [] {
         OneBranch(1, "");
         Circuit("C2", "ON");
         Branch("B2", "ON");
         Resistance("R2", "r2");
         // Registers the resistance under C\B2 ahead of time, so it has code once the rows are
         // moved into circuit C.
         Do("KV_NEWR('T(\"moved\")', 'Circuits\\C\\B2\\R2')");
       },
       {{"r1", 1, "SETCELL('KV_BRANCHES', 2, 2, 1)"},
        {"r1", 1, "SETCELL('KV_RES', 2, 2, 1)"},
        {"idle", 3, "KV_SHUTDOWN()"}},
       OnServer1({"idle", "r1", "idle", "moved", "idle"})},
      {"the start resistance shutting down in a descending pass: its row still fires",
       [] {
         OneBranch(2);
         Start("start");
         Do("KV_SDUD()");
       },
       {{"start", 2, "KV_SHUTDOWN()"}},
       OnServer1({"start", "idle", "comp", "start", "r2", "comp"})},
  };
  return cases;
}

class RunLoopTest : public FrameworkTest {};

TEST_F(RunLoopTest, ScriptedServersRunInTheLoopsOrder) {
  // Variables are cleared and the framework restarted per case, so no table, flag or name carries
  // over between cases.
  for (const ScriptCase& c : Cases()) {
    rt::ClearVariables();
    KV_ON();
    testing::StartScript(c.steps);
    c.define();
    Run("KV_FIREON()");
    EXPECT_EQ(Trace(), c.trace) << c.what;
  }
  // Checked once after all cases, so an error from any case fails this test.
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

// A branch whose cells do not read whole raises errors at its visit, and the
// code an error runs may ask for a restart: the test after the visit must
// see it, even after branches that fired and left nothing to test again.
TEST_F(RunLoopTest, ARestartAskedByAnErrorAtABranchVisitIsSeenByTheNextTest) {
  // Each case spoils branch B's row in one way and gives the number of errors the whole run must
  // raise.
  const struct {
    const char* what;
    std::function<void(const rt::Value& branch)> spoil;
    int errors;
  } kCases[] = {
      {"a switch that is no text", [](const rt::Value& b) { b.Set(branch_row::kSwitch, 1); }, 2},
      {"a row of its owner alone", [](const rt::Value& b) { b.Resize(branch_row::kBranchId); }, 4},
  };
  for (const auto& c : kCases) {
    rt::ClearVariables();
    KV_ON();
    testing::StartScript({{"c", 0, "KV_SHUTDOWN()"}});
    Server("S1");
    Circuit("C", "ON");
    for (const char* name : {"A", "B", "C"}) {
      Branch(name, "ON");
      // Adding 32 turns the ASCII capital into its lower-case letter, so 'A' (65) becomes 'a' (97)
      // and RA runs "a".
      Resistance(std::string("R") + name, std::string(1, static_cast<char>(name[0] + 32)));
    }
    // Row 2 is branch B, since the branches were added in the order A, B, C.
    c.spoil(Var(var::kBranches).At(2));
    int errors = 0;
    // Only the first error asks for a restart. So the walk runs A again and visits B a second time
    // without a restart, then C shuts down at its first call. That gives the trace a, a, c, with
    // errors counted over both visits of B.
    rt::ErrorHook previous = rt::SetErrorHook([&errors](const rt::Error&) {
      if (errors++ == 0) ActiveServerRow().Set(server_row::kRestart, true);
      // The hook's answer stands in for the value that failed to read.
      return rt::Value("OFF");
    });
    Run("KV_FIREON()");
    rt::SetErrorHook(std::move(previous));
    // Runs once per case, so a failure names the case through its description.
    EXPECT_EQ(Trace(), OnServer1({"a", "a", "c"})) << c.what;
    EXPECT_EQ(errors, c.errors) << c.what;
  }
}

// Names keep their blanks: " c1" and "b1 " are neither trimmed nor upper-cased when copied.
TEST_F(RunLoopTest, FiringNamesAreCopiedAsStoredAndStayAfterTheLoop) {
  testing::StartScript({{"r2", 1, "KV_SHUTDOWN()"}});
  Server("S1");
  Circuit(" c1", "ON");
  Branch("b1 ", "ON");
  Resistance("r1", "r1");
  Branch("b2", "ON");
  Resistance("R2", "r2");
  // The name cells start at 0 before any loop has run.
  EXPECT_EQ(Run("KV_GACIRCUIT()").number(), 0);
  EXPECT_EQ(Run("KV_GABRANCH()").number(), 0);
  EXPECT_EQ(Run("KV_GARES()").number(), 0);
  EXPECT_TRUE(Run("KV_FIREON()").is_empty());
  EXPECT_EQ(Trace(), OnServer1({"r1", "r2"}));
  // After the loop the cells still hold the last names written: the circuit, then branch b2 and
  // its resistance R2, the row that shut down.
  EXPECT_EQ(Run("KV_GACIRCUIT()").text(), " c1");
  EXPECT_EQ(Run("KV_GABRANCH()").text(), "b2");
  EXPECT_EQ(Run("KV_GARES()").text(), "R2");
  EXPECT_TRUE(hook_.errors().empty());
}

// B1 is switched off, so no resistance of it runs. Its name replaces B0's in cell 21 while cell 22
// keeps R0, which only a resistance pass would overwrite.
TEST_F(RunLoopTest, AtANewBranchTheLastResistanceNameStaysUntilItsFirstResistance) {
  testing::StartScript({{"idle", 0, "NAMES()"}, {"idle", 3, "KV_SHUTDOWN()"}});
  Server("S1");
  Idle("idle");
  Circuit("C", "ON");
  Branch("B0", "ON");
  Resistance("R0", "r0");
  Branch("B1", "OFF");
  Resistance("R1", "r1");
  Run("KV_FIREON()");
  EXPECT_EQ(Trace(), OnServer1({"idle", "names 0/0/0", "r0", "idle", "names C/B0/R0", "idle",
                                "names C/B1/R0"}));
}

// The first run shuts down at the first idle call; the walk still runs the companion before its
// shutdown test returns.
TEST_F(RunLoopTest, OnceShutDownALaterLoopRunsItsStartResistanceAndOnePassToTheFirstTest) {
  testing::StartScript({{"idle", 1, "KV_SHUTDOWN()"}});
  OneBranch(1);
  Start("start");
  Run("KV_FIREON()");
  EXPECT_EQ(Trace(), OnServer1({"start", "idle", "comp"}));
  // The shutdown flag is not cleared between runs, so the second run starts already shut down.
  Trace().clear();
  Do(R"x(KV_NEWR("T('start2')", 'start:start2'))x");
  // Changes the start resistance for the next run; the loop reads it once at its start.
  Do("KV_SMSR('start:start2')");
  // Runs start2, skips the idle entry of the shut-down server, runs the companion, and the
  // shutdown test after it returns.
  Run("KV_FIREON()");
  EXPECT_EQ(Trace(), OnServer1({"start2", "comp"}));  // the shut-down server's idle entry skips
}

TEST_F(RunLoopTest, WithoutAnActiveServerTheLoopRaisesTheBoundErrorAndReturns) {
  testing::StartScript({{"r1", 1, "SWITCHTO(9)"}});
  // No server exists yet, so the loop raises its error before running anything and returns empty.
  EXPECT_TRUE(Run("KV_FIREON()").is_empty());  // no server yet
  EXPECT_EQ(OnlyError(), "2/1132");
  hook_.clear();
  OneBranch(2);
  Run("KV_FIREON()");
  // r1 runs SWITCHTO(9), so KV_AS names no row of KV_SERVERS. The next shutdown test raises the
  // error and returns, and r2 never runs.
  EXPECT_EQ(Trace(), OnServer1({"idle", "comp", "comp", "r1"}));
  EXPECT_EQ(OnlyError(), "2/1132");  // at the shutdown test after the resistance
}

// What the level-2 poll saw and did.
struct PollSeen {
  // Number of poll calls; the later fields are overwritten at each call, so they hold what the
  // last call saw.
  int polls = 0;
  bool inside = false;
  std::string alias;
  double record = 0;
  int area_in_handler = 0;
};
// Shared with the poll below, which takes no arguments; reset before each use.
PollSeen seen;

// Stands in for the level-2 poll. It records the cells the loop filled, selects the queue's table,
// and calls the handler, whose run is expected to select the user's area again. It then selects
// the queue's table again, and shuts down at its second call, which ends the loop after two
// passes.
void LevelTwoPollForTest() {
  ++seen.polls;
  seen.inside = Sysmem(sysmem::kInsidePoll).logical();
  seen.alias = Sysmem(sysmem::kSavedAlias).text();
  seen.record = Sysmem(sysmem::kSavedRecord).number();
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.SelectAlias("KV2");  // the queue's table, as the real poll opens it
  KV_CALLR("handler");        // finds the user's work area again
  seen.area_in_handler = engine.selected();
  engine.SelectAlias("KV2");
  if (seen.polls == 2) KV_SHUTDOWN();
}

// Opens KV2 and USERS in free work areas and leaves USERS selected at record 2. The loop must keep
// that selection through the poll and give it back afterwards.
TEST_F(RunLoopTest, ThePollRunsOncePerPassOnLevelTwoWithTheUsersWorkAreaNotedAndSelectedAgain) {
  platform::testing::ScratchFolder folder;
  dbf::Engine& engine = dbf::DefaultEngine();
  const std::vector<dbf::testing::FieldSpec> fields = {{"NAME", 'C', 4}};
  engine.SelectFree();
  ASSERT_TRUE(engine.OpenShared(folder.Write("KV2.DBF", dbf::testing::TableBytes(fields, {"A"}))));
  engine.SelectFree();
  ASSERT_TRUE(engine.OpenShared(
      folder.Write("USERS.DBF", dbf::testing::TableBytes(fields, {"ANNA", "BORIS", "CLARA"}))));
  const int users_area = engine.selected();
  engine.GoTo(2);

  testing::StartScript();
  // No companion and no resistances, so each pass traces only the idle entry.
  OneBranch(0, "");
  LevelTwoSeams seams = Seams().level_two;
  seams.poll = LevelTwoPollForTest;
  const LevelTwoSeams previous = InstallLevelTwo(seams);
  seen = PollSeen{};
  // KV_CVSER run directly at the default level 1 does not call the level-2 poll.
  Run("KV_CVSER()");
  EXPECT_EQ(seen.polls, 0);  // level 1
  // Only at server level 2 does the pass's KV_CVSER call the installed poll.
  Sysmem(sysmem::kServerLevel) = 2;
  Run("KV_FIREON()");
  // The earlier seams are put back before the checks, so a failed check cannot leave the test's
  // poll installed.
  InstallLevelTwo(previous);

  EXPECT_EQ(seen.polls, 2);
  EXPECT_TRUE(seen.inside);
  EXPECT_EQ(seen.alias, "USERS");
  EXPECT_EQ(seen.record, 2);
  EXPECT_EQ(seen.area_in_handler, users_area);
  EXPECT_EQ(Trace(), OnServer1({"idle", "idle"}));
  // The user's area and record are selected again after the loop, as before it started.
  EXPECT_EQ(engine.selected(), users_area);
  EXPECT_EQ(engine.RecordNumber(), 2u);
  // The cells that noted the user's work area are emptied once the poll is done.
  EXPECT_FALSE(Sysmem(sysmem::kInsidePoll).logical());
  EXPECT_EQ(Sysmem(sysmem::kSavedAlias).text(), "");
  EXPECT_EQ(Sysmem(sysmem::kSavedRecord).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());
  engine.CloseAll();
}

// With no poll installed, KV_CVSER at level 2 returns empty and raises no error.
TEST_F(RunLoopTest, WithoutALevelTwoPollInstalledLevelTwoPollsNothing) {
  LevelTwoSeams seams = Seams().level_two;
  seams.poll = nullptr;
  const LevelTwoSeams previous = InstallLevelTwo(seams);
  Sysmem(sysmem::kServerLevel) = 2;
  EXPECT_TRUE(Run("KV_CVSER()").is_empty());
  // InstallLevelTwo gives back the seams it replaces, here the ones this test installed with no
  // poll.
  EXPECT_EQ(InstallLevelTwo(previous).poll, nullptr);
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
