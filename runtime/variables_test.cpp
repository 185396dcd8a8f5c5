/*
 * Tests the named-variable table and call levels: lookup that ignores case, CreatePublic leaving a
 * visible variable alone, the order of public names, privates hiding outer variables and going
 * away when their CallLevel is destroyed, references staying valid as the table grows, and the
 * errors raised for missing or non-text names. The fixture clears every variable after each test
 * so no name leaks into the next.
 */
#include "runtime/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/call_levels.h"
#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

class VariablesTest : public testing::Test {
 protected:
  ~VariablesTest() override { ClearVariables(); }
};

TEST_F(VariablesTest, NamesIgnoreCaseAndCreatingAVisiblePublicChangesNothing) {
  CreatePublic("kv_Flag", 1);
  EXPECT_EQ(Variable("KV_FLAG").number(), 1);
  // KV_FLAG is already visible, so this creates nothing and the value stays 1.
  CreatePublic("KV_FLAG", 2);
  EXPECT_EQ(Variable("kv_flag").number(), 1);
  Assign("Kv_Flag", 3);
  EXPECT_EQ(FindVariable("KV_FLAG")->number(), 3);
}

TEST_F(VariablesTest, PublicNamesKeepTheOrderOfCreationOfTheVariablesCreated) {
  CreatePublic("B");
  CreatePrivate("P");
  CreatePublic("a");
  CreatePublic("b");  // B is visible: nothing is created
  CreatePublic("p");  // the private P is visible
  EXPECT_EQ(PublicNames(), (std::vector<std::string>{"B", "a"}));
  ClearVariables();
  EXPECT_TRUE(PublicNames().empty());
}

TEST_F(VariablesTest, PrivatesHideAndAreReleasedWhenTheirLevelCloses) {
  CreatePublic("X", "public");
  {
    CallLevel main("MAIN");
    CreatePrivate("x", "private");
    CreatePrivate("SP1", "arg");
    CreatePublic("X", "ignored");  // a visible private: nothing changes
    EXPECT_EQ(Variable("X").text(), "private");
    {
      CallLevel inner("INNER");
      EXPECT_EQ(Variable("SP1").text(), "arg");  // visible to called levels
      Assign("NEWNAME", 5);                      // undeclared: private of INNER
      EXPECT_NE(FindVariable("NEWNAME"), nullptr);
    }
    // Destroying INNER released NEWNAME, while MAIN's private x still hides the public X.
    EXPECT_EQ(FindVariable("NEWNAME"), nullptr);
    EXPECT_EQ(Variable("X").text(), "private");
  }
  EXPECT_EQ(Variable("X").text(), "public");
  EXPECT_EQ(FindVariable("SP1"), nullptr);
}

TEST_F(VariablesTest, ReferencesSurviveLaterCreations) {
  Value& list = CreatePublic("LIST", Value::NewArray());
  // A hundred more names grow the map, yet `list` still refers to the same heap-held value.
  for (int i = 0; i < 100; ++i) CreatePublic(std::to_string(i) + "V", i);
  list.Append(1);
  EXPECT_EQ(Variable("LIST").Len(), 1u);
}

TEST_F(VariablesTest, MissingNamesAndNonTextNamesRaise) {
  RecordingHook hook(Value("answer"));
  EXPECT_EQ(Variable("MISSING").text(), "answer");
  CreatePublic("IDS", Value::NewArray());
  // Lookup by a Value also ignores case, and a found name raises nothing.
  EXPECT_EQ(VariableByName(Value("ids")).Len(), 0u);
  EXPECT_EQ(VariableByName(Value(0)).text(), "answer");
  ASSERT_EQ(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenNoVariable);
  EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubUndefinedVariable);
  EXPECT_EQ(hook.errors()[0].operation.text(), "MISSING");
  EXPECT_EQ(hook.errors()[1].gen_code, kGenArgument);
  EXPECT_EQ(hook.errors()[1].sub_code.number(), kSubArgumentText);

  hook.clear();
  // FindVariableByName raises the same errors as VariableByName but returns nullptr in place of
  // the hook's answer.
  EXPECT_EQ(FindVariableByName(Value("ids")), FindVariable("IDS"));
  EXPECT_EQ(FindVariableByName(Value("MISSING")), nullptr);
  EXPECT_EQ(FindVariableByName(Value(0)), nullptr);
  ASSERT_EQ(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubUndefinedVariable);
  EXPECT_EQ(hook.errors()[1].sub_code.number(), kSubArgumentText);
}

TEST(CallLevels, WalkFromTheInnermostOutwardWithNamesAndLines) {
  EXPECT_EQ(InnermostLevel(), nullptr);
  CallLevel main("MAIN");
  main.Line(12);
  {
    CallLevel window("R5139381072_1");
    // MarkLine sets the line of the innermost level, here window, and leaves MAIN at 12.
    MarkLine(65);
    const CallLevel* level = InnermostLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "R5139381072_1");
    EXPECT_EQ(level->line(), 65);
    level = level->outer();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "MAIN");
    EXPECT_EQ(level->line(), 12);
    EXPECT_EQ(level->outer(), nullptr);
  }
  // Closing window makes main the innermost level again.
  EXPECT_EQ(InnermostLevel(), &main);
}

}  // namespace
}  // namespace rt
