// The four kinds of definition verbs together (matter_verbs.h,
// vessel_verbs.h, circuit_verbs.h, link_verbs.h): under which mode flags
// each verb acts, the ids and parents a new row takes from the active
// server's counters, KV_NEWVAR's value not passed against one passed
// empty, the setters that write the last row of any server, the trace each
// creating verb shows, and the bound error of a verb that has no row to
// use.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "framework/testing/test_procedures.h"
#include "framework/verbs/circuit_verbs.h"
#include "framework/verbs/link_verbs.h"
#include "framework/verbs/matter_verbs.h"
#include "framework/verbs/vessel_verbs.h"

namespace kv {
namespace {

using Changes = std::set<std::string>;

// These are the tables Snapshot and Diff watch. A table left out of this list would hide its
// changes, and Diff names a table by its position here.
const VarName* const kVerbTables[] = {
    &var::kAtoms,       &var::kShells,    &var::kSubshells,     &var::kVars,       &var::kVessels,
    &var::kVesselAtoms, &var::kReactions, &var::kReactionItems, &var::kCircuits,   &var::kBranches,
    &var::kRes,         &var::kVetos,     &var::kChannels,      &var::kConnections};

// Bare texts keep expected rows short, as {1,1,C,,OFF}; an empty text leaves nothing between two
// commas.
std::string Shown(const rt::Value& value) { return testing::Literal(value, testing::Texts::kBare); }

// Every row of the verbs' tables, as text.
std::vector<std::vector<std::string>> Snapshot() {
  // Holds one vector of row texts per table, in kVerbTables' order, so Diff can pair tables by
  // index.
  std::vector<std::vector<std::string>> tables;
  for (const VarName* table : kVerbTables) {
    std::vector<std::string> rows;
    for (const rt::Value& row : StateVar(*table).Elements()) rows.push_back(Shown(row));
    tables.push_back(rows);
  }
  return tables;
}

// What changed between two snapshots: "TABLE+{row}" for an appended row,
// "TABLE[n]={row}" for a changed one.
Changes Diff(const std::vector<std::vector<std::string>>& before,
             const std::vector<std::vector<std::string>>& after) {
  // Changes is a set, so expected changes compare regardless of order, and two equal entries count
  // once.
  Changes changes;
  // Both snapshots come from kVerbTables, so they hold the same number of tables.
  for (size_t t = 0; t < before.size(); ++t) {
    // Only the rows of `after` are walked. A row past `before`'s count is new, and a row within it
    // counts as changed if its text differs. A row present only in `before` gives no entry.
    for (size_t r = 0; r < after[t].size(); ++r) {
      if (r >= before[t].size()) {
        // For example, a new reaction with id 2 gives "KV_REACTIONS+{1,2,N}". A changed row is
        // numbered from 1, as KV_CIRCUITS[1].
        changes.insert(std::string(kVerbTables[t]->text()) + "+" + after[t][r]);
      } else if (after[t][r] != before[t][r]) {
        changes.insert(std::string(kVerbTables[t]->text()) + "[" + std::to_string(r + 1) +
                       "]=" + after[t][r]);
      }
    }
  }
  return changes;
}

// Server 1 with one row in each table a setter or an item writes into (its
// counters at 1) and atom, shell and subshell counters at 2, 3 and 4, so
// that every parent id shows which counter it came from.
class VerbsTest : public FrameworkTest {
 protected:
  // Reset runs for each test of this fixture. The loops call it again before each case so that
  // every case starts from the same rows and counters.
  VerbsTest() { Reset(); }
  static void Reset() {
    // The expected changes rely on the state left after this call: only Server1 and the rows
    // appended below exist, so setters write row 1.
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    // KV_NEWSERVER makes Server1 active, and ActiveServerRow returns its row. The counters are
    // then set directly, not through any verb.
    const rt::Value& server = ActiveServerRow();
    // The distinct values 2, 3 and 4 let an expected row tell an atom, shell and subshell id
    // apart. A shell created next shows {1,2,4,N}: parent 2, id 4.
    server.Set(server_row::kAtomCounter, 2);
    server.Set(server_row::kShellCounter, 3);
    server.Set(server_row::kSubshellCounter, 4);
    for (int counter :
         {server_row::kVesselCounter, server_row::kReactionCounter, server_row::kCircuitCounter,
          server_row::kBranchCounter, server_row::kVetoCounter, server_row::kChannelCounter,
          server_row::kConnectionCounter}) {
      // These counters match the single row appended to each table below. A new row of any of
      // these tables takes id 2, and a parent read from them is 1.
      server.Set(counter, 1);
    }
    // Each row is written straight into its state variable with server 1 and id 1, in the layout
    // the creating verbs use, so setters and items have a last row to write into.
    Append(var::kVessels, {1, 1, "V"});
    Append(var::kReactions, {1, 1, "R"});
    Append(var::kCircuits, {1, 1, "C", "", "OFF"});
    Append(var::kBranches, {1, 1, 1, "B", 0, "OFF"});
    Append(var::kVetos, {1, 1, "VT", {}, {}, {}, {}});
    Append(var::kChannels, {1, 1, "CH", {}, {}, {}, {}});
    Append(var::kConnections, {1, 1, "CN", 0, 0, 0, 0, 0, 0, 0, 0, 0, rt::Value::NewArray()});
  }
  static void Append(const VarName& table, std::vector<rt::Value> row) {
    // This appends with no flag check and no trace, unlike the verbs under test.
    StateVar(table).Append(rt::Value::ArrayOf(std::move(row)));
  }
};

// Describes one row of the flag table: the three mode flags set before the call, a label for
// failure messages, the call, and the exact set of changes it must make.
struct VerbCase {
  int flag, flag2, flag3;
  const char* verb;
  std::function<void()> call;
  Changes changes;
};

// Each call passes the name "N" or a fixed value so the expected rows can be written out. kNewVar
// makes an electron of type 1 with the value "v".
const std::function<void()> kNewAtom = [] { KV_NEWATOM("N"); };
const std::function<void()> kNewShell = [] { KV_NEWSHELL("N"); };
const std::function<void()> kNewSubshell = [] { KV_NEWSUBSHELL("N"); };
const std::function<void()> kNewVar = [] { KV_NEWVAR(std::vector<rt::Value>{"N", 1, "v"}); };
const std::function<void()> kNewVessel = [] { KV_NEWVESSEL("N"); };
const std::function<void()> kNewReaction = [] { KV_NEWREACTION("N"); };
// Item type 4 is stored as given, so expected item rows show 4 in their third cell.
const std::function<void()> kNewRitem = [] { KV_NEWRITEM("N", 4); };
const std::function<void()> kNewCircuit = [] { KV_NEWCIRCUIT("N"); };
const std::function<void()> kMresis = [] { KV_MRESIS("N"); };
const std::function<void()> kMswitch = [] { KV_MSWITCH("ON"); };
const std::function<void()> kNewBranch = [] { KV_NEWBRANCH("N"); };
const std::function<void()> kBpato = [] { KV_BPATO(7); };
const std::function<void()> kBswitch = [] { KV_BSWITCH("ON"); };
const std::function<void()> kNresis = [] { KV_NRESIS("N"); };
const std::function<void()> kNewVeto = [] { KV_NEWVETO("N"); };
const std::function<void()> kVtype = [] { KV_VTYPE("GENERAL"); };
const std::function<void()> kNewChannel = [] { KV_NEWCHANNEL("N"); };
const std::function<void()> kChtype = [] { KV_CHTYPE("Input"); };
const std::function<void()> kNewConnection = [] { KV_NEWCONNECTION("N"); };
const std::function<void()> kContype = [] { KV_CONTYPE(1); };
// With k 1 the text goes to cell 5 of the last connection, and with k 8 to cell 12.
const std::function<void()> kConset1 = [] { KV_CONSET("IN", 1); };
const std::function<void()> kConset8 = [] { KV_CONSET("VAR", 8); };
const std::function<void()> kConserver = [] { KV_CONSERVER("TCPIP"); };

// Lists each verb that must change nothing when all flags are 0. The reaction verbs, which do act
// then, are tested separately.
const std::pair<const char*, const std::function<void()>*> kEveryVerb[] = {
    {"NEWATOM", &kNewAtom},
    {"NEWSHELL", &kNewShell},
    {"NEWSUBSHELL", &kNewSubshell},
    {"NEWVAR", &kNewVar},
    {"NEWVESSEL", &kNewVessel},
    {"NEWCIRCUIT", &kNewCircuit},
    {"MRESIS", &kMresis},
    {"MSWITCH", &kMswitch},
    {"NEWBRANCH", &kNewBranch},
    {"BPATO", &kBpato},
    {"BSWITCH", &kBswitch},
    {"NRESIS", &kNresis},
    {"NEWVETO", &kNewVeto},
    {"VTYPE", &kVtype},
    {"NEWCHANNEL", &kNewChannel},
    {"CHTYPE", &kChtype},
    {"NEWCONNECTION", &kNewConnection},
    {"CONTYPE", &kContype},
    {"CONSET", &kConset1},
    {"CONSERVER", &kConserver},
};

TEST_F(VerbsTest, WithAllFlagsZeroOnlyTheReactionVerbsAct) {
  for (const auto& [verb, call] : kEveryVerb) {
    // Reset runs before every verb, so one verb's rows can neither hide nor cause another's
    // change.
    Reset();
    const auto before = Snapshot();
    (*call)();
    EXPECT_EQ(Diff(before, Snapshot()), Changes{}) << verb;
  }
  Reset();
  auto before = Snapshot();
  // With the reaction counter at 1 the new reaction takes id 2. The item added next belongs to
  // that reaction and so shows 2, not the Reset row's 1.
  kNewReaction();
  EXPECT_EQ(Diff(before, Snapshot()), Changes{"KV_REACTIONS+{1,2,N}"});
  before = Snapshot();
  kNewRitem();
  EXPECT_EQ(Diff(before, Snapshot()), Changes{"KV_RITEMS+{1,2,4,N}"});
  // Verbs that act on nothing must also raise no error, such as the bound error of a verb reaching
  // for a row.
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(VerbsTest, EachVerbActsOnlyUnderItsFlags) {
  // Each case is one flag triple and one verb: exactly the listed changes must follow, and an
  // empty set means the verb does nothing under those flags. The cases also show that NEWVESSEL
  // under item mode becomes an item of type 1, and that one NEWATOM can both define an atom and
  // name a channel cell.
  const VerbCase kCases[] = {
      // The matter section.
      {1, 1, 1, "NEWATOM", kNewAtom, {"KV_ATOMS+{1,3,N}"}},
      {1, 1, 1, "NEWSHELL", kNewShell, {"KV_SHELLS+{1,2,4,N}"}},
      {1, 1, 1, "NEWSUBSHELL", kNewSubshell, {"KV_SUBSHELLS+{1,2,3,5,N}"}},
      {1, 1, 1, "NEWVAR", kNewVar, {"KV_VARS+{1,2,3,4,1,1,N,v}"}},
      {1, 1, 1, "NEWVESSEL", kNewVessel, {"KV_VESSELS+{1,2,N}"}},
      {1, 1, 1, "NEWCIRCUIT", kNewCircuit, {}},
      {1, 1, 1, "NEWVETO", kNewVeto, {}},
      // Reaction items with KV_FLAG 1: atoms are items only, shells both.
      {1, 2, 0, "NEWATOM", kNewAtom, {"KV_RITEMS+{1,1,2,N}"}},
      {1, 2, 0, "NEWSHELL", kNewShell, {"KV_SHELLS+{1,2,4,N}", "KV_RITEMS+{1,1,3,N}"}},
      {1, 2, 0, "NEWSUBSHELL", kNewSubshell, {"KV_SUBSHELLS+{1,2,3,5,N}"}},
      {1, 2, 0, "NEWVAR", kNewVar, {"KV_VARS+{1,2,3,4,1,1,N,v}"}},
      {1, 2, 0, "NEWVESSEL", kNewVessel, {"KV_RITEMS+{1,1,1,N}"}},
      // Reaction items with another KV_FLAG below 4: items only.
      {0, 2, 0, "NEWATOM", kNewAtom, {"KV_RITEMS+{1,1,2,N}"}},
      {3, 2, 0, "NEWSHELL", kNewShell, {"KV_RITEMS+{1,1,3,N}"}},
      {2, 2, 0, "NEWSUBSHELL", kNewSubshell, {}},
      {0, 2, 0, "NEWVAR", kNewVar, {}},
      // Vessel filling.
      {2, 1, 0, "NEWATOM", kNewAtom, {"KV_VSATOMS+{1,1,N}"}},
      {2, 1, 0, "NEWSHELL", kNewShell, {}},
      {2, 1, 0, "NEWVAR", kNewVar, {}},
      {3, 1, 0, "NEWATOM", kNewAtom, {}},
      {3, 1, 0, "NEWVESSEL", kNewVessel, {"KV_VESSELS+{1,2,N}"}},
      {4, 1, 0, "NEWVESSEL", kNewVessel, {}},
      // One call doing two things: an atom and the last channel's atom name.
      {1, 1, 3, "NEWATOM", kNewAtom, {"KV_ATOMS+{1,3,N}", "KV_CHANNELS[1]={1,1,CH,NIL,N,NIL,NIL}"}},
      // The code section.
      {4, 3, 2, "NEWCIRCUIT", kNewCircuit, {"KV_CIRCUITS+{1,2,N,,OFF}"}},
      {4, 3, 2, "MRESIS", kMresis, {"KV_CIRCUITS[1]={1,1,C,N,OFF}"}},
      {4, 3, 2, "MSWITCH", kMswitch, {"KV_CIRCUITS[1]={1,1,C,,ON}"}},
      {4, 3, 2, "NEWBRANCH", kNewBranch, {"KV_BRANCHES+{1,1,2,N,0,OFF}"}},
      {4, 3, 2, "BPATO", kBpato, {"KV_BRANCHES[1]={1,1,1,B,7,OFF}"}},
      {4, 3, 2, "BSWITCH", kBswitch, {"KV_BRANCHES[1]={1,1,1,B,0,ON}"}},
      {4, 3, 2, "NRESIS", kNresis, {"KV_RES+{1,1,1,1,N}"}},
      {4, 3, 2, "NEWATOM", kNewAtom, {}},
      {4, 3, 2, "NEWVETO", kNewVeto, {}},
      {4, 3, 2, "NEWCONNECTION", kNewConnection, {}},
      // The launcher's last flags: vetos and channels; circuit and matter verbs name cells.
      {4, 3, 3, "NEWVETO", kNewVeto, {"KV_VETOS+{1,2,N,NIL,NIL,NIL,NIL}"}},
      {4, 3, 3, "VTYPE", kVtype, {"KV_VETOS[1]={1,1,VT,GENERAL,NIL,NIL,NIL}"}},
      {4, 3, 3, "NEWCIRCUIT", kNewCircuit, {"KV_VETOS[1]={1,1,VT,NIL,N,NIL,NIL}"}},
      {4, 3, 3, "NEWBRANCH", kNewBranch, {"KV_VETOS[1]={1,1,VT,NIL,NIL,N,NIL}"}},
      {4, 3, 3, "NRESIS", kNresis, {"KV_VETOS[1]={1,1,VT,NIL,NIL,NIL,N}"}},
      {4, 3, 3, "MRESIS", kMresis, {"KV_VETOS[1]={1,1,VT,NIL,NIL,NIL,N}"}},
      {4, 3, 3, "MSWITCH", kMswitch, {}},
      {4, 3, 3, "BPATO", kBpato, {}},
      {4, 3, 3, "NEWCHANNEL", kNewChannel, {"KV_CHANNELS+{1,2,N,NIL,NIL,NIL,NIL}"}},
      {4, 3, 3, "CHTYPE", kChtype, {"KV_CHANNELS[1]={1,1,CH,Input,NIL,NIL,NIL}"}},
      {4, 3, 3, "NEWATOM", kNewAtom, {"KV_CHANNELS[1]={1,1,CH,NIL,N,NIL,NIL}"}},
      {4, 3, 3, "NEWSHELL", kNewShell, {"KV_CHANNELS[1]={1,1,CH,NIL,NIL,N,NIL}"}},
      {4, 3, 3, "NEWSUBSHELL", kNewSubshell, {"KV_CHANNELS[1]={1,1,CH,NIL,NIL,NIL,N}"}},
      {4, 3, 3, "NEWVAR", kNewVar, {}},
      {4, 3, 3, "NEWCONNECTION", kNewConnection, {}},
      {4, 3, 3, "CONSERVER", kConserver, {}},
      // The level-3 client's last flags: connections.
      {4, 3, 4, "NEWCONNECTION", kNewConnection, {"KV_CONNECTIONS+{1,2,N,0,0,0,0,0,0,0,0,0,{}}"}},
      {4, 3, 4, "CONTYPE", kContype, {"KV_CONNECTIONS[1]={1,1,CN,1,0,0,0,0,0,0,0,0,{}}"}},
      {4, 3, 4, "CONSET 1", kConset1, {"KV_CONNECTIONS[1]={1,1,CN,0,IN,0,0,0,0,0,0,0,{}}"}},
      {4, 3, 4, "CONSET 8", kConset8, {"KV_CONNECTIONS[1]={1,1,CN,0,0,0,0,0,0,0,0,VAR,{}}"}},
      {4, 3, 4, "CONSERVER", kConserver, {"KV_CONNECTIONS[1]={1,1,CN,0,0,0,0,0,0,0,0,0,{TCPIP}}"}},
      {4, 3, 4, "NEWATOM", kNewAtom, {"KV_CONNECTIONS[1]={1,1,CN,0,0,0,0,0,N,0,0,0,{}}"}},
      {4, 3, 4, "NEWSHELL", kNewShell, {"KV_CONNECTIONS[1]={1,1,CN,0,0,0,0,0,0,N,0,0,{}}"}},
      {4, 3, 4, "NEWSUBSHELL", kNewSubshell, {"KV_CONNECTIONS[1]={1,1,CN,0,0,0,0,0,0,0,N,0,{}}"}},
      {4, 3, 4, "NEWVETO", kNewVeto, {}},
      {4, 3, 4, "NEWCHANNEL", kNewChannel, {}},
      {4, 3, 4, "NEWCIRCUIT", kNewCircuit, {}},
  };
  // Reset runs between cases, so each expected row is measured from the same starting tables and
  // counters.
  for (const VerbCase& c : kCases) {
    Reset();
    // The flags are KV_FLAG, KV_FLAG2 and KV_FLAG3 in that order, matching the first three numbers
    // of every case.
    SetFlags(c.flag, c.flag2, c.flag3);
    const auto before = Snapshot();
    c.call();
    EXPECT_EQ(Diff(before, Snapshot()), c.changes)
        << c.verb << " with flags " << c.flag << c.flag2 << c.flag3;
    // This ASSERT, unlike the EXPECT above, ends the test at the first case that raises an error.
    ASSERT_TRUE(hook_.errors().empty()) << c.verb;
  }
}

TEST_F(VerbsTest, NewVarTellsAValueNotPassedFromOnePassedEmpty) {
  // KV_FLAG 1 lets KV_NEWVAR act; the electron rows go to server 1 under the parents 2, 3 and 4
  // set by Reset.
  SetFlags(1, 1, 1);
  KV_NEWVAR(std::vector<rt::Value>{"A", 1});
  // An empty third argument is stored as passed and prints NIL, unlike the "NULL" text of the
  // two-argument call above it.
  KV_NEWVAR(std::vector<rt::Value>{"B", 1, rt::Value()});
  // With one argument, both type and value are stored empty.
  KV_NEWVAR(std::vector<rt::Value>{"C"});
  // Electron ids 1, 2 and 3 come from the electron counter, while the parents stay 2, 3 and 4.
  EXPECT_EQ(Shown(Var(var::kVars)),
            "{{1,2,3,4,1,1,A,NULL},{1,2,3,4,2,1,B,NIL},{1,2,3,4,3,NIL,C,NIL}}");
}

TEST_F(VerbsTest, ParentsAndIdsComeFromTheActiveServersCounters) {
  // Server2 becomes the active server, and the tests show its counters start at 0. Server 1's rows
  // from Reset stay in the tables.
  KV_NEWSERVER("Server2", "Slave", "000");
  // KV_FLAG 1 and KV_FLAG3 2 let the matter verbs and the circuit verbs both act under one
  // setting.
  SetFlags(1, 1, 2);
  KV_NEWSHELL("S");  // before any atom of server 2
  KV_NEWATOM("A");
  KV_NEWATOM("A");  // the same name again: another row, another id
  KV_NEWCIRCUIT("C");
  KV_NEWBRANCH("B");
  KV_NRESIS("R");
  // The shell's atom id is 0 because server 2 had no atom yet. Its shell id 1 is server 2's own,
  // and server 1's counters do not leak in.
  EXPECT_EQ(Shown(Var(var::kShells)), "{{2,0,1,S}}");
  EXPECT_EQ(Shown(Var(var::kAtoms)), "{{2,1,A},{2,2,A}}");
  // Circuit id 1 is server 2's first, even though the row sits second in the table.
  EXPECT_EQ(Shown(Var(var::kCircuits).At(2)), "{2,1,C,,OFF}");  // server 1 owns row 1
  // The branch's parent is server 2's circuit 1, read from its counter.
  EXPECT_EQ(Shown(Var(var::kBranches).At(2)), "{2,1,1,B,0,OFF}");
  EXPECT_EQ(Shown(Var(var::kRes)), "{{2,1,1,1,R}}");
}

TEST_F(VerbsTest, SettersWriteTheLastRowWhicheverServerOwnsIt) {
  SetFlags(4, 3, 2);
  // C2 takes id 2 because Reset set server 1's circuit counter to 1.
  KV_NEWCIRCUIT("C2");  // server 1's row 2
  KV_NEWSERVER("Server2", "Slave", "000");
  KV_NEWCIRCUIT("C3");  // row 3, circuit id 1 of server 2
  // MSWITCH writes the last row, here server 2's C3, while rows 1 and 2 keep OFF.
  KV_MSWITCH("ON");
  EXPECT_EQ(Shown(Var(var::kCircuits)), "{{1,1,C,,OFF},{1,2,C2,,OFF},{2,1,C3,,ON}}");
  // Server 2 has no veto or channel: the setters still write server 1's rows.
  SetFlags(4, 3, 3);
  // Server2 is active but has no veto or channel, so these setters write server 1's row 1.
  KV_VTYPE("T");
  KV_CHTYPE("Output");
  EXPECT_EQ(Shown(Cell(var::kVetos, 1, veto_row::kType)), "T");
  EXPECT_EQ(Shown(Cell(var::kChannels, 1, channel_row::kType)), "Output");
  SetFlags(4, 3, 4);
  // Three calls name A twice: the list keeps call order and keeps the duplicate.
  KV_CONSERVER("A");
  KV_CONSERVER("B");
  KV_CONSERVER("A");
  EXPECT_EQ(Shown(Cell(var::kConnections, 1, connection_row::kTargetServers)), "{A,B,A}");
}

TEST_F(VerbsTest, CreatingVerbsShowTheirNewRowWhenTheTraceIsOn) {
  using Rows = std::vector<std::string>;
  // Each case lists the flags, a label, the call, and every console row expected after the first.
  const struct {
    int flag, flag2, flag3;
    const char* verb;
    std::function<void()> call;
    Rows rows;  // from row 1: the title (unless there is none), two empty rows, the labels
  } kCases[] = {
      {1,
       1,
       1,
       "NEWATOM",
       kNewAtom,
       {" Creating New ATOM...", "", "", " ATOM NAME                : N",
        " ATOM ID                  :          3"}},
      {1,
       1,
       1,
       "NEWSHELL",
       kNewShell,
       {" Creating New SHELL...", "", "", " ATOM ID                :          2",
        " SHELL ID               :          4", " SHELL NAME             : N"}},
      {1,
       1,
       1,
       "NEWSUBSHELL",
       kNewSubshell,
       {" Creating New SUBSHELL...", "", "", " ATOM ID                :          2",
        " SHELL ID               :          3", " SUBSHELL ID            :          5",
        " SUBSHELL NAME          : N"}},
      {1,
       1,
       1,
       "NEWVAR 2",
       [] {
         // Type 2 gives the DATABLOCK title. The electron id is 1 because the electron counter,
         // not set by Reset, is bumped for the first time here.
         KV_NEWVAR(std::vector<rt::Value>{"E", 2, "v"});
       },
       {" Creating New ELECTRON(DATABLOCK)...", "", "", " ATOM ID                :          2",
        " SHELL ID               :          3", " SUBSHELL ID            :          4",
        " ELECTRON ID            :          1", " ELECTRON TYPE          :          2",
        " ELECTRON NAME          : E"}},
      {1,
       1,
       1,
       "NEWVAR 3",
       [] {
         // With two arguments and type 3, the title is spelled as ElectronTitle writes it. The
         // stored value does not appear in the trace.
         KV_NEWVAR(std::vector<rt::Value>{"E", 3});
       },
       {" Creating New ELECTRON(REFRENCE)...", "", "", " ATOM ID                :          2",
        " SHELL ID               :          3", " SUBSHELL ID            :          4",
        " ELECTRON ID            :          1", " ELECTRON TYPE          :          3",
        " ELECTRON NAME          : E"}},
      {1,
       1,
       1,
       "NEWVAR 9",
       [] {
         // Type 9 matches no title, so the expected rows begin with the two empty rows.
         KV_NEWVAR(std::vector<rt::Value>{"E", 9});
       },
       {"", "", " ATOM ID                :          2", " SHELL ID               :          3",
        " SUBSHELL ID            :          4", " ELECTRON ID            :          1",
        " ELECTRON TYPE          :          9", " ELECTRON NAME          : E"}},
      {1,
       1,
       1,
       "NEWVESSEL",
       kNewVessel,
       {" Creating New VESSEL...", "", "", " VESSEL NAME                : N",
        " VESSEL ID                  :          2"}},
      {2,
       1,
       1,
       "vessel filling",
       kNewAtom,
       {" Adding New ATOM TO VESSEL...", "", "", " ATOM NAME                  : N",
        " VESSEL ID                  :          1"}},
      {0,
       0,
       0,
       "NEWREACTION",
       kNewReaction,
       {" Creating New REACTION...", "", "", " REACTION NAME             : N",
        " REACTION ID               :          2"}},
      {0,
       0,
       0,
       "NEWRITEM",
       kNewRitem,
       {" Adding Item to REACTION...", "", "", " ITEM TYPE           :          4",
        " ITEM NAME           : N", " REACTION ID         :          1"}},
      {4,
       3,
       2,
       "NEWCIRCUIT",
       kNewCircuit,
       {" Creating New CIRCUIT...", "", "", " CIRCUIT NAME       : N",
        " CIRCUIT ID         :          2"}},
      {4,
       3,
       2,
       "NEWBRANCH",
       kNewBranch,
       {" Creating New BRANCH...", "", "", " BRANCH NAME       : N",
        " BRANCH ID         :          2"}},
      {4,
       3,
       2,
       "NRESIS",
       kNresis,
       {" Creating New RESISTANCE...", "", "", " RESISTANCE NAME       : N",
        " RESISTANCE ID         :          1"}},
      {4,
       3,
       3,
       "NEWVETO",
       kNewVeto,
       {" Creating New VETO...", "", "", " VETO NAME       : N", " VETO ID         :          2"}},
      {4,
       3,
       3,
       "NEWCHANNEL",
       kNewChannel,
       {" Creating New CHANNEL...", "", "", " CHANNEL NAME       : N",
        " CHANNEL ID         :          2"}},
      {4,
       3,
       4,
       "NEWCONNECTION",
       kNewConnection,
       {" Creating New CONNECTION...", "", "", " CONNECTION NAME       : N",
        " CONNECTION ID         :          2"}},
  };
  for (const auto& c : kCases) {
    Reset();
    SetFlags(c.flag, c.flag2, c.flag3);
    // Setting kVisible to true turns the trace on for this case; without it the verbs would show
    // nothing.
    rt::Assign(var::kVisible.text(), true);
    // The key count is taken before the call, because each creating verb must wait for exactly one
    // key after showing its row.
    const int waits = console_.key_waits();
    c.call();
    // The first console row is skipped and everything after it is compared, so an extra row would
    // also fail the case.
    const Rows shown(console_.rows().begin() + 1, console_.rows().end());
    EXPECT_EQ(shown, c.rows) << c.verb;
    EXPECT_EQ(console_.key_waits(), waits + 1) << c.verb;
  }
  // Setting a cell shows nothing.
  const int clears = console_.clears();
  SetFlags(4, 3, 3);
  kVtype();
  // Under KV_FLAG3 3, KV_NEWCIRCUIT only names the last veto's circuit, so it too shows nothing.
  kNewCircuit();
  EXPECT_EQ(console_.clears(), clears);
  EXPECT_TRUE(hook_.errors().empty());
}

// This test uses the base fixture rather than VerbsTest, so no Reset runs: there is no server and
// no table has rows.
TEST_F(FrameworkTest, VerbsRaiseTheBoundErrorWithoutARowToUse) {
  const struct {
    int flag, flag2, flag3;
    const char* verb;
    std::function<void()> call;
  } kCases[] = {
      {1, 1, 1, "NEWATOM without a server", kNewAtom},
      {4, 3, 2, "NEWCIRCUIT without a server", kNewCircuit},
      {0, 0, 0, "NEWREACTION without a server", kNewReaction},
      {4, 3, 3, "VTYPE without a veto", kVtype},
      {4, 3, 3, "NEWATOM without a channel", kNewAtom},
      {4, 3, 2, "BPATO without a branch", kBpato},
      {4, 3, 4, "CONSERVER without a connection", kConserver},
  };
  for (const auto& c : kCases) {
    SetFlags(c.flag, c.flag2, c.flag3);
    // Errors are cleared before each case, so front() is the error this case raised.
    hook_.clear();
    c.call();
    // ASSERT is used because front() is read on the next line.
    ASSERT_FALSE(hook_.errors().empty()) << c.verb;
    EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound) << c.verb;
  }
  // A server and one connection are made after the loop so that KV_CONSET has a row whose bounds
  // it can overstep.
  KV_NEWSERVER("Server1", "Slave", "000");
  SetFlags(4, 3, 4);
  KV_NEWCONNECTION("N");
  // With a 13-cell row and base 4, k 10 names cell 14 and k -4 names cell 0; both fall outside the
  // row.
  for (int k : {10, -4}) {
    hook_.clear();
    KV_CONSET("X", k);
    // OnlyError gives the single error raised, in the form the fixture prints.
    EXPECT_EQ(OnlyError(), "2/1133") << "k " << k;
  }
  // The failed writes neither grow nor shrink the row.
  EXPECT_EQ(Var(var::kConnections).At(1).Len(), 13u);
}

}  // namespace
}  // namespace kv
