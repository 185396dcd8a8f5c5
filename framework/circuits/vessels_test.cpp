#include "framework/circuits/vessels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/circuits/cursors.h"
#include "framework/core/layout.h"
#include "framework/testing/test_fixture.h"

namespace kv {
namespace {

constexpr CursorList kAllLists[] = {cursor_list::kVesselAtoms, cursor_list::kReactionVessels,
                                    cursor_list::kReactionAtoms, cursor_list::kReactionShells,
                                    cursor_list::kReactionSubshells};

std::string Shown(const rt::Value& value) {
  if (value.is_text()) return value.text();
  if (value.is_number()) return rt::NumberText(value.number());
  return value.is_empty() ? "NIL" : "?";
}

// A list and its cursor as "{a,b}@1".
std::string ListShown(CursorList list) {
  const rt::Value& names = Sysmem(list.names);
  std::string shown = "{";
  for (size_t i = 1; i <= names.Len(); ++i) shown += (i > 1 ? "," : "") + Shown(names.At(i));
  return shown + "}@" + Shown(Sysmem(list.cursor));
}

std::string VesselShown() { return ListShown(cursor_list::kVesselAtoms); }

std::string ReactionShown() {
  std::string shown;
  for (const CursorList& list : kAllLists) {
    if (list.names == sysmem::kVesselAtomNames) continue;
    shown += (shown.empty() ? "" : " ") + ListShown(list);
  }
  return shown;
}

// Server 1 defines, in this order: a vessel atom and a reaction item before
// any vessel or reaction (id 0); vessels VA {A1}, EMPTY {}, VAB {B1, " B2  ",
// B3}, Z {Z1}; reactions MIXED (two atoms, a subshell, an item of type 5)
// and FULL (two items of each type). Server 2 then defines vessels Q {Q1} and
// W {OTHER} and a reaction R {OTHER}, whose ids (1 and 2) are also those of
// server 1's. Server 1 is made active again, with the flags left at vessel
// filling, so KV_NEWATOM adds to Z.
class VesselsTest : public FrameworkTest {
 protected:
  VesselsTest() {
    Run("KV_NEWSERVER('S1', 'Slave', '000')");
    SetFlags(2, 1, 1);
    Run("KV_NEWATOM('ORPHAN')");
    Run("KV_NEWRITEM('ORPHAN', 2)");
    DefineVessel("VA", {"A1"});
    DefineVessel("EMPTY", {});
    DefineVessel("VAB", {"B1", " B2  ", "B3"});
    DefineVessel("Z", {"Z1"});
    DefineReaction("MIXED", {{2, "AT1"}, {4, "SUB1"}, {5, "FIVE"}, {2, "AT2"}});
    DefineReaction(
        "FULL",
        {{1, "V1"}, {2, "A1"}, {3, "S1"}, {4, "SS1"}, {1, "V2"}, {2, "A2"}, {3, "S2"}, {4, "SS2"}});
    Run("KV_NEWSERVER('S2', 'Slave', '000')");
    DefineVessel("Q", {"Q1"});
    DefineVessel("W", {"OTHER"});
    DefineReaction("R", {{2, "OTHER"}});
    Var(var::kActiveServer) = 1;
    SetFlags(2, 1, 1);
  }

  static void DefineVessel(const std::string& name, const std::vector<std::string>& atoms) {
    SetFlags(1, 1, 1);
    Run("KV_NEWVESSEL('" + name + "')");
    SetFlags(2, 1, 1);
    for (const std::string& atom : atoms) Run("KV_NEWATOM('" + atom + "')");
  }

  static void DefineReaction(const std::string& name,
                             const std::vector<std::pair<int, std::string>>& items) {
    Run("KV_NEWREACTION('" + name + "')");
    for (const auto& [type, item] : items) {
      Run("KV_NEWRITEM('" + item + "', " + std::to_string(type) + ")");
    }
  }

  static rt::Value Run(const std::string& call_text) { return FrameworkTest::Run(call_text); }

  // Runs the calls, checking every list and its cursor after each, and
  // gives the results that are not empty, each as "=result ".
  static std::string RunChecked(const std::vector<const char*>& calls) {
    std::string results;
    for (const char* call : calls) {
      const rt::Value result = Run(call);
      if (!result.is_empty()) results += "=" + Shown(result) + " ";
      for (const CursorList& list : kAllLists) {
        const double length = static_cast<double>(Sysmem(list.names).Len());
        const double cursor = Sysmem(list.cursor).number();
        EXPECT_TRUE(length == 0 ? cursor == 0 : cursor >= 1 && cursor <= length)
            << "after " << call << ": " << ListShown(list);
      }
    }
    return results;
  }
};

struct Case {
  std::vector<const char*> calls;
  const char* expected;  // the results of the calls, then the lists
};

std::string Joined(const std::vector<const char*>& calls) {
  std::string joined;
  for (const char* call : calls) joined += (joined.empty() ? "" : " ") + std::string(call);
  return joined;
}

TEST_F(VesselsTest, OpeningTakesTheLastPrefixMatchOfTheActiveServerAndCursorsKeepToTheList) {
  const Case kCases[] = {
      {{"KV_OVESSEL('VA')"}, "{B1, B2  ,B3}@1"},
      {{"KV_OVESSEL('  va ')"}, "{B1, B2  ,B3}@1"},
      {{"KV_OVESSEL('VABC')"}, "{}@0"},
      {{"KV_OVESSEL('')"}, "{Z1}@1"},
      {{"KV_OVESSEL('E')", "KV_AACOUNT()"}, "=0 {}@0"},
      // Q is server 2's only; W's id 2 is EMPTY's in server 1.
      {{"KV_OVESSEL('VAB')", "KV_OVESSEL('Q')"}, "{}@0"},
      {{"KV_OVESSEL('W')"}, "{}@0"},
      {{"KV_OVESSEL('EMPTY')", "KV_GTNAA()", "KV_GTPAA()", "KV_GTFAA()", "KV_GTLAA()"}, "{}@0"},
      {{"KV_OVESSEL('VAB')", "KV_GTLAA()", "KV_ANAME()", "KV_GTNAA()", "KV_ANAME()", "KV_GTPAA()",
        "KV_ANAME()", "KV_GTPAA()", "KV_GTPAA()", "KV_ANAME()", "KV_GTNAA()", "KV_GTFAA()",
        "KV_ANAME()", "KV_AACOUNT()", "KV_GTNAA()"},
       "=B3 =B3 = B2   =B1 =B1 =3 {B1, B2  ,B3}@2"},
      {{"KV_OVESSEL('VAB')", "KV_GTNAA()", "KV_SAA()", "KV_GAAN()"}, "=B2 {B1, B2  ,B3}@2"},
      {{"KV_OVESSEL('Z')", "KV_NEWATOM('Z2')", "KV_AACOUNT()", "KV_OVESSEL('Z')"}, "=1 {Z1,Z2}@1"},
      {{"KV_OVESSEL('VAB')", "KV_GTLAA()", "KV_CVESSEL()", "KV_AACOUNT()"}, "=0 {}@0"},
      {{"KV_OVESSEL('VAB')", "KV_AR('FULL')", "KV_UNAR()"}, "{B1, B2  ,B3}@1"},
  };
  for (const Case& test : kCases) {
    Run("KV_CVESSEL()");
    const std::string results = RunChecked(test.calls);
    EXPECT_EQ(results + VesselShown(), test.expected) << Joined(test.calls);
  }
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

TEST_F(VesselsTest, ActivationSortsItemsByTypeAndEachListHasItsOwnCursor) {
  const char* const kFullAtFirst = "{V1,V2}@1 {A1,A2}@1 {S1,S2}@1 {SS1,SS2}@1";
  const Case kCases[] = {
      {{"KV_AR('MIXED')", "KV_GRVC()", "KV_GRAC()", "KV_GRSC()", "KV_GRSSC()"},
       "=0 =2 =0 =1 {}@0 {AT1,AT2}@1 {}@0 {SUB1}@1"},
      {{"KV_AR(' mix')"}, "{}@0 {AT1,AT2}@1 {}@0 {SUB1}@1"},
      {{"KV_AR('FULL')"}, kFullAtFirst},
      {{"KV_AR('FULL')", "KV_RGTLV()", "KV_AR('MIXED')"}, "{}@0 {AT1,AT2}@1 {}@0 {SUB1}@1"},
      {{"KV_AR('FULL')", "KV_AR('R')"}, "{}@0 {}@0 {}@0 {}@0"},
      {{"KV_AR('FULL')", "KV_AR('MIXEDS')"}, "{}@0 {}@0 {}@0 {}@0"},
      {{"KV_AR('FULL')", "KV_RGTLV()", "KV_RGTLSS()", "KV_UNAR()", "KV_GRVC()"},
       "=0 {}@0 {}@0 {}@0 {}@0"},
      // Each list's six functions, ending on its last entry.
      {{"KV_AR('FULL')", "KV_RGTLV()", "KV_GRVN()", "KV_RGTNV()", "KV_GRVN()", "KV_RGTPV()",
        "KV_RGTPV()", "KV_GRVN()", "KV_RGTNV()", "KV_RGTFV()", "KV_GRVN()", "KV_GRVC()",
        "KV_RGTLV()"},
       "=V2 =V2 =V1 =V1 =2 {V1,V2}@2 {A1,A2}@1 {S1,S2}@1 {SS1,SS2}@1"},
      {{"KV_AR('FULL')", "KV_RGTLA()", "KV_GRAN()", "KV_RGTNA()", "KV_GRAN()", "KV_RGTPA()",
        "KV_RGTPA()", "KV_GRAN()", "KV_RGTNA()", "KV_RGTFA()", "KV_GRAN()", "KV_GRAC()",
        "KV_RGTLA()"},
       "=A2 =A2 =A1 =A1 =2 {V1,V2}@1 {A1,A2}@2 {S1,S2}@1 {SS1,SS2}@1"},
      {{"KV_AR('FULL')", "KV_RGTLS()", "KV_GRSN()", "KV_RGTNS()", "KV_GRSN()", "KV_RGTPS()",
        "KV_RGTPS()", "KV_GRSN()", "KV_RGTNS()", "KV_RGTFS()", "KV_GRSN()", "KV_GRSC()",
        "KV_RGTLS()"},
       "=S2 =S2 =S1 =S1 =2 {V1,V2}@1 {A1,A2}@1 {S1,S2}@2 {SS1,SS2}@1"},
      {{"KV_AR('FULL')", "KV_RGTLSS()", "KV_GRSSN()", "KV_RGTNSS()", "KV_GRSSN()", "KV_RGTPSS()",
        "KV_RGTPSS()", "KV_GRSSN()", "KV_RGTNSS()", "KV_RGTFSS()", "KV_GRSSN()", "KV_GRSSC()",
        "KV_RGTLSS()"},
       "=SS2 =SS2 =SS1 =SS1 =2 {V1,V2}@1 {A1,A2}@1 {S1,S2}@1 {SS1,SS2}@2"},
      {{"KV_AR('MIXED')", "KV_RGTFV()", "KV_RGTLV()", "KV_RGTNV()", "KV_RGTPV()", "KV_RGTFS()",
        "KV_RGTLS()", "KV_RGTNS()", "KV_RGTPS()"},
       "{}@0 {AT1,AT2}@1 {}@0 {SUB1}@1"},
  };
  for (const Case& test : kCases) {
    Run("KV_UNAR()");
    const std::string results = RunChecked(test.calls);
    EXPECT_EQ(results + ReactionShown(), test.expected) << Joined(test.calls);
  }
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

// The open vessel and the active reaction belong to the process: a change of
// KV_AS leaves them and their cursors as they are, and the next opening or
// activation looks at the then active server only.
TEST_F(VesselsTest, ChangingTheActiveServerKeepsTheListsAndTheNextOpeningLooksAtTheNewOne) {
  RunChecked({"KV_OVESSEL('VAB')", "KV_GTNAA()", "KV_AR('FULL')", "KV_RGTLA()"});
  Var(var::kActiveServer) = 2;
  EXPECT_EQ(RunChecked({"KV_ANAME()", "KV_GRAN()"}), "= B2   =A2 ");
  EXPECT_EQ(ReactionShown(), "{V1,V2}@1 {A1,A2}@2 {S1,S2}@1 {SS1,SS2}@1");
  const Case kVesselCases[] = {
      {{"KV_OVESSEL('q')"}, "{Q1}@1"},
      {{"KV_OVESSEL('')"}, "{OTHER}@1"},  // W, the last vessel of server 2
      {{"KV_OVESSEL('VAB')"}, "{}@0"},
  };
  for (const Case& test : kVesselCases) {
    const std::string results = RunChecked(test.calls);
    EXPECT_EQ(results + VesselShown(), test.expected) << Joined(test.calls);
  }
  const Case kReactionCases[] = {
      {{"KV_AR('')", "KV_GRAN()"}, "=OTHER {}@0 {OTHER}@1 {}@0 {}@0"},
      {{"KV_AR('FULL')"}, "{}@0 {}@0 {}@0 {}@0"},
  };
  for (const Case& test : kReactionCases) {
    const std::string results = RunChecked(test.calls);
    EXPECT_EQ(results + ReactionShown(), test.expected) << Joined(test.calls);
  }
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

// The items that the definition verbs add in reaction-item mode (KV_FLAG2
// 2): KV_NEWVESSEL type 1, KV_NEWATOM type 2, KV_NEWSHELL type 3, and
// KV_NEWRITEM any type.
TEST_F(VesselsTest, ItemsAddedByTheVerbsInReactionItemModeGoToTheListsOfTheirTypes) {
  SetFlags(1, 2, 0);
  Run("KV_NEWREACTION('VERBS')");
  for (const char* verb : {"KV_NEWATOM('at1')", "KV_NEWSHELL('sh1')", "KV_NEWVESSEL('ve1')",
                           "KV_NEWRITEM('ss1', 4)", "KV_NEWATOM('at2')"}) {
    Run(verb);
  }
  const std::string results =
      RunChecked({"KV_AR('verbs')", "KV_GRVC()", "KV_GRAC()", "KV_GRSC()", "KV_GRSSC()"});
  EXPECT_EQ(results + ReactionShown(), "=1 =2 =1 =1 {ve1}@1 {at1,at2}@1 {sh1}@1 {ss1}@1");
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

TEST_F(VesselsTest, RowsWrittenBeforeTheFirstVesselOrReactionCarryIdZeroAndAreNeverTaken) {
  EXPECT_EQ(Cell(var::kVesselAtoms, 1, vessel_atom_row::kVesselId).number(), 0);
  EXPECT_EQ(Cell(var::kReactionItems, 1, reaction_item_row::kReactionId).number(), 0);
  // A vessel or reaction row of id 0, as only a program writing the table
  // itself can make, still finds nothing.
  Var(var::kVessels).Append(rt::Value::ArrayOf({1, 0, "NULL"}));
  Var(var::kReactions).Append(rt::Value::ArrayOf({1, 0, "NULL"}));
  RunChecked({"KV_OVESSEL('NULL')", "KV_AR('NULL')"});
  EXPECT_EQ(VesselShown(), "{}@0");
  EXPECT_EQ(ReactionShown(), "{}@0 {}@0 {}@0 {}@0");
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

TEST_F(VesselsTest, ANameReadWithoutACurrentEntryRaisesTheBoundError) {
  RunChecked({"KV_OVESSEL('EMPTY')", "KV_AR('MIXED')"});
  const struct {
    const char* call;
    const char* error;  // "" when the read succeeds
  } kCases[] = {
      {"KV_ANAME()", "2/1132"}, {"KV_GRVN()", "2/1132"}, {"KV_GRAN()", ""},
      {"KV_GRSN()", "2/1132"},  {"KV_GRSSN()", ""},      {"KV_SAA()", "2/1132"},
  };
  for (const auto& test : kCases) {
    hook_.clear();
    Run(test.call);
    EXPECT_EQ(hook_.errors().empty() ? "" : OnlyError(), std::string(test.error)) << test.call;
  }
  EXPECT_EQ(Run("KV_GAAN()").number(), 0);

  // The hook's answer stands in for the missing name: KV_SAA selects it
  // trimmed when it is a text.
  hook_.set_answer(" X ");
  EXPECT_EQ(Run("KV_ANAME()").text(), " X ");
  Run("KV_SAA()");
  EXPECT_EQ(Run("KV_GAAN()").text(), "X");
}

TEST_F(VesselsTest, OpeningOrActivatingChangesNothingWhileItsTableIsEmpty) {
  KV_ON();
  Run("KV_NEWSERVER('S1', 'Slave', '000')");
  Sysmem(sysmem::kVesselAtomNames) = rt::Value::ArrayOf({"KEEP"});
  Sysmem(sysmem::kVesselAtomCursor) = 1;
  Sysmem(sysmem::kReactionShells) = rt::Value::ArrayOf({"KEEP"});
  Sysmem(sysmem::kReactionShellCursor) = 1;
  RunChecked({"KV_OVESSEL('')", "KV_AR('')"});
  EXPECT_EQ(VesselShown(), "{KEEP}@1");
  EXPECT_EQ(ReactionShown(), "{}@0 {}@0 {KEEP}@1 {}@0");
  EXPECT_TRUE(hook_.errors().empty()) << OnlyError();
}

}  // namespace
}  // namespace kv
