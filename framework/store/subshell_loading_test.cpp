#include "framework/store/subshell_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "runtime/call_levels.h"
#include "runtime/variables.h"

namespace kv {
namespace {

using SubshellLoadingTest = StoreTest;

TEST_F(SubshellLoadingTest, LoadingPutsEveryElectronInTheDomainAndVariablesInNamedVariables) {
  Define("OTHER", "S", "SS", {{"A", 1, "other"}});
  Define("MAIN", "MAIN", "MAIN", {{"A", 1, 10}, {"BLOCK", 2, "data"}, {"B", 1, 20}});
  Select("MAIN", "MAIN", "MAIN");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{2,3,4}");
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(rt::Variable("A").number(), 10);
  EXPECT_EQ(rt::Variable("B").number(), 20);
  EXPECT_EQ(rt::FindVariable("BLOCK"), nullptr);

  // The store-back writes the variables' values, and only into variables.
  rt::Assign("A", 11);
  rt::Assign("BLOCK", "changed");
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(Column(electron_row::kValue), "other,11,data,20");
  EXPECT_EQ(Run("KV_AEC()").number(), 0);
  EXPECT_EQ(Run("KV_ENUM()").number(), 0);
  EXPECT_EQ(Run("KV_EID()").number(), 0);
  EXPECT_EQ(Run("KV_EVALUE()").text(), "");
  EXPECT_EQ(rt::Variable("A").number(), 11);
  EXPECT_TRUE(hook_.errors().empty());
}

// The load matches trimmed and upper-cased names exactly; the store-back
// and KV_CNELE match by the upper-cased prefix, nothing trimmed.
TEST_F(SubshellLoadingTest, TheLoadAndTheStoreBackFindSubshellsByTheirOwnRules) {
  const struct {
    const char* selected;
    bool loaded;
    bool stored;
    const char* new_ids;
  } kCases[] = {
      {"MAIN", true, true, "1/1/1"},          {" main ", true, false, "NIL/NIL/NIL"},
      {"main", true, true, "1/1/1"},          {"MA", false, true, "1/1/1"},
      {"MAIN ", true, false, "NIL/NIL/NIL"},  {"", false, true, "1/1/1"},
      {"MAINS", false, false, "NIL/NIL/NIL"},
  };
  for (const auto& c : kCases) {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Define("MAIN", "MAIN", "MAIN", {{"X", 1, "old"}});
    rt::Assign("X", "new");
    Select(c.selected, c.selected, c.selected);
    Run("KV_LOADSUBSHELL()");
    EXPECT_EQ(Run("KV_AEC()").number(), c.loaded ? 1 : 0) << "'" << c.selected << "'";
    EXPECT_EQ(rt::Variable("X").text(), c.loaded ? "old" : "new") << "'" << c.selected << "'";
    rt::Assign("X", "new");
    Run("KV_UPLOADSUBSHELL()");
    EXPECT_EQ(Column(electron_row::kValue), c.stored ? "new" : "old") << "'" << c.selected << "'";
    Run("KV_CNELE('N', 2)");
    EXPECT_EQ(Ids(2), c.new_ids) << "'" << c.selected << "'";
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// Atoms DATA2 (made first) and DATA: the load works under DATA, the
// store-back and KV_CNELE under DATA2.
TEST_F(SubshellLoadingTest, ThePrefixRuleTakesTheFirstNameThatBeginsWithTheSelection) {
  Define("DATA2", "S", "SS", {{"V", 1, 2}});
  Define("DATA", "S", "SS", {{"V", 1, 1}});
  Select("DATA", "S", "SS");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{2}");
  EXPECT_EQ(rt::Variable("V").number(), 1);
  rt::Assign("V", 5);
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(Column(electron_row::kValue), "5,1");
  Run("KV_CNELE('N', 2)");
  EXPECT_EQ(Ids(3), "1/1/1");
  EXPECT_EQ(Ids(2), "2/2/2");
}

TEST_F(SubshellLoadingTest, OfTwoVariablesOfOneNameTheLaterValueStaysAndBothAreStored) {
  const rt::Value list = rt::Value::NewArray();
  Define("A", "S", "SS", {{"X", 1, 1}, {"X", 1, 2}, {"L", 1, list}});
  Select("A", "S", "SS");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(rt::Variable("X").number(), 2);
  EXPECT_TRUE(rt::Variable("L").SameReference(list));  // shared, not copied
  rt::Assign("X", 7);
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(Column(electron_row::kValue), "7,7,{}");
}

TEST_F(SubshellLoadingTest, AnExistingVariableIsUsedAndAMissingOneMadePublic) {
  Define("A", "S", "SS", {{"PRIV", 1, "loaded"}, {"PUB", 1, "loaded"}});
  {
    rt::CallLevel level("CALLER");
    rt::CreatePrivate("PRIV", "mine");
    Select("A", "S", "SS");
    Run("KV_LOADSUBSHELL()");
    EXPECT_EQ(rt::Variable("PRIV").text(), "loaded");
  }
  EXPECT_EQ(rt::FindVariable("PRIV"), nullptr);  // the caller's private went with it
  EXPECT_EQ(rt::Variable("PUB").text(), "loaded");
}

TEST_F(SubshellLoadingTest, AMissingSubshellLoadsNothingButElectronsWithEmptyIds) {
  Define("A", "S", "SS", {{"X", 1, 1}});
  Select("NONE", "S", "SS");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{}");
  EXPECT_EQ(Cursor(), 0);
  Run("KV_CNELE('LOST', 1)");  // lands with empty ids
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{2}");
  EXPECT_EQ(rt::Variable("LOST").text(), "NULL");
  EXPECT_TRUE(hook_.errors().empty());
}

// Two servers hold subshells of the same names and ids: the load, the
// store-back and KV_CNELE work on the active server's rows only, and a name
// that only another server has is not found.
TEST_F(SubshellLoadingTest, OnlyTheActiveServersRowsAreLoadedStoredBackAndCreatedIn) {
  Define("MAIN", "MAIN", "MAIN", {{"X", 1, "one"}});
  Define("ONLY1", "S", "SS", {{"Y", 1, "one"}});
  KV_NEWSERVER("Server2", "Slave", "000");
  Define("MAIN", "MAIN", "MAIN", {{"X", 1, "two"}, {"Z", 2, "block"}});
  Select("MAIN", "MAIN", "MAIN");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{3,4}");
  EXPECT_EQ(rt::Variable("X").text(), "two");
  rt::Assign("X", "new");
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(Column(electron_row::kValue), "one,one,new,block");
  Run("KV_CNELE('N', 1)");
  EXPECT_EQ(Column(electron_row::kServer), "1,1,2,2,2");
  EXPECT_EQ(Ids(5), "1/1/1");
  EXPECT_EQ(Cell(var::kVars, 5, electron_row::kElectronId).number(), 3);  // server 2's counter

  Select("ONLY1", "S", "SS");
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(DomainShown(), "{}");
  Run("KV_CNELE('M', 1)");
  EXPECT_EQ(Ids(6), "NIL/NIL/NIL");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SubshellLoadingTest, FailuresRaiseTheirErrorsAndLoseNothing) {
  // A selection still holding KV_ON's 0.
  Define("A", "S", "SS", {{"X", 1, 1}});
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(OnlyError(), "1/1100");
  hook_.clear();
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(OnlyError(), "1/1100");

  // A variable electron made after the load has no variable to store.
  hook_.clear();
  Select("A", "S", "SS");
  Run("KV_LOADSUBSHELL()");
  Run("KV_CNELE('N', 1)");
  rt::Assign("X", 2);
  Run("KV_UPLOADSUBSHELL()");
  EXPECT_EQ(OnlyError(), "14/1003");
  EXPECT_EQ(Column(electron_row::kValue), "2,NULL");
  EXPECT_EQ(DomainShown(), "{}");

  // An electron name that is no variable name.
  hook_.clear();
  AddElectrons({{5, 1, "v"}});
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(hook_.errors().size(), 1u);
  EXPECT_EQ(hook_.errors().front().sub_code.number(), rt::kSubArgumentText);
  EXPECT_EQ(DomainShown(), "{1,2,3}");
}

}  // namespace
}  // namespace kv
