#include "runtime/evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/call_levels.h"
#include "runtime/compare.h"
#include "runtime/procedures.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace rt {
namespace {

Value First(Args args) { return args[0]; }
Value Count(Args args) { return Value(args.count()); }
Value Join(Args args) {
  std::string joined;
  for (const Value& arg : args) joined += arg.is_empty() ? "U" : arg.text();
  return joined;
}
// Evaluates its argument text again from inside an evaluation.
Value Nested(Args args) { return Evaluate(args[0].text()); }

class EvaluatorTest : public testing::Test {
 protected:
  EvaluatorTest() {
    RegisterProcedure("F", First);
    RegisterProcedure("Count", Count);
    RegisterProcedure("JOIN", Join);
    RegisterProcedure("NESTED", Nested);
    CreatePublic("NAME", "SMITH");
    CreatePublic("AGE", 42);
    CreatePublic("LIST", Value::ArrayOf({10, Value::ArrayOf({"a", "b"}), "x"}));
    CreatePublic("DAY", Date::FromYmd(2026, 12, 15));
  }
  ~EvaluatorTest() override {
    ClearProcedures();
    ClearVariables();
    ClearExpressionCache();
  }
};

TEST_F(EvaluatorTest, ExpressionTable) {
  const struct {
    const char* text;
    Value result;
  } cases[] = {
      {"F(1,\"a\")", 1},
      {"f( 'single' )", "single"},
      {"count()", 0},
      {"COUNT(,)", 2},  // left-out arguments are passed empty
      {"JOIN('a',,'c')", "aUc"},
      {"F(F(F(7)))", 7},
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"2 ** 3 ^ 2", 64},
      {"-2 + +5", 3},
      {"7 % 4", 3},
      {"10 / 4", 2.5},
      {".5 + 1.25", 1.75},
      {"'ab' + \"cd\"", "abcd"},
      {"'ab  ' - 'cd'", "abcd  "},
      {"NAME = 'SM'", true},  // prefix equality
      {"NAME == 'SM'", false},
      {"NAME = ''", true},
      {"'SM' = NAME", false},
      {"NAME != 'SM'", false},
      {"NAME <> 'JONES'", true},
      {"NAME # 'SMITH'", false},
      {"age >= 42 .and. age < 43", true},
      {"AGE > 50 .OR. .NOT. AGE == 1", true},
      {"!.F.", true},
      {".t. .AND. .y.", true},
      {".N. .OR. .F.", false},
      {"'MIT' $ NAME", true},
      {"'ABC' < 'ABD'", true},
      {"'AB' < 'ABC'", true},
      {"'ABC' > 'AB'", false},  // equal under prefix equality
      {".F. < .T.", true},
      {"NIL == NIL", true},
      {"NIL = 0", false},
      {"LIST[1]", 10},
      {"list[2][2]", "b"},
      {"LIST[2, 1]", "a"},
      {"F(LIST)[3]", "x"},
      {"DAY + 1 > DAY", true},
      {"DAY - (DAY - 10)", 10},
      {"NESTED('F(5) + 1')", 6},
  };
  RecordingHook hook;
  for (const auto& c : cases) {
    const Value result = Evaluate(c.text);
    ASSERT_EQ(result.type(), c.result.type()) << c.text;
    EXPECT_TRUE(ValuesEqual(result, c.result, Equality::kExact)) << c.text;
  }
  EXPECT_TRUE(hook.errors().empty());
}

TEST_F(EvaluatorTest, ATextIsParsedOnceAndItsProcedureLookupFollowsTheTable) {
  const uint64_t before = ParseCount();
  EXPECT_EQ(Evaluate("F(3)").number(), 3);
  EXPECT_EQ(Evaluate("F(3)").number(), 3);
  RecordingHook hook(Value("missing"));
  EXPECT_EQ(Evaluate("LATER(3)").text(), "missing");
  RegisterProcedure("LATER", First);
  EXPECT_EQ(Evaluate("LATER(3)").number(), 3);
  EXPECT_EQ(ParseCount() - before, 2u);  // "F(3)" and "LATER(3)", once each
  ASSERT_FALSE(hook.errors().empty());
  EXPECT_EQ(hook.errors().back().gen_code, kGenNoFunction);
  EXPECT_EQ(hook.errors().back().operation.text(), "LATER");
}

TEST_F(EvaluatorTest, MalformedTextsRaiseTheSyntaxErrorWithTheText) {
  const char* const texts[] = {
      "",
      "F(",
      "F(1",
      "F(1))",
      "1 +",
      "'open",
      "\"open",
      "F(1 2)",
      "LIST[1",
      "LIST[]",
      ".X.",
      ".AND.",
      "@",
      "F(1)G",
      "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))"
      "))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
  };
  RecordingHook hook(Value("answer"));
  for (const char* text : texts) {
    hook.clear();
    EXPECT_EQ(Evaluate(text).text(), "answer") << text;
    ASSERT_EQ(hook.errors().size(), 1u) << text;
    EXPECT_EQ(hook.errors()[0].gen_code, kGenSyntax) << text;
    EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubSyntax);
    EXPECT_EQ(hook.errors()[0].operation.text(), text);
  }
  hook.clear();
  Evaluate("F(1 2)");
  ASSERT_EQ(hook.errors()[0].args.size(), 2u);
  EXPECT_EQ(hook.errors()[0].args[1].text(), "expected \")\" at offset 4");
  // Failures are cached like successes: raised again, not parsed again.
  const uint64_t before = ParseCount();
  hook.clear();
  Evaluate("F(");
  EXPECT_EQ(ParseCount(), before);
  EXPECT_EQ(hook.errors().size(), 1u);
}

TEST_F(EvaluatorTest, RunTimeFaultsGoThroughTheHookAndUseItsAnswer) {
  const struct {
    const char* text;
    int gen_code;
    int sub_code;
  } cases[] = {
      {"1 / 0", kGenZeroDivide, kSubDivideByZero},
      {"5 % 0", kGenZeroDivide, kSubModulusByZero},
      {"MISSING + 1", kGenNoVariable, kSubUndefinedVariable},
      {"LIST[4]", kGenBound, kSubArrayRead},
      {"LIST[0]", kGenBound, kSubArrayRead},
      {"LIST[-1]", kGenBound, kSubArrayRead},
      {"LIST['a']", kGenArgument, kSubArgumentType},
      {"AGE[1]", kGenArgument, kSubArgumentType},
      {"1 + 'a'", kGenArgument, kSubArgumentType},
      {"NAME < 1", kGenArgument, kSubArgumentType},
      {"NAME = 1", kGenArgument, kSubCompareTypes},
      {"1 .AND. .T.", kGenArgument, kSubArgumentType},
      {".NOT. 1", kGenArgument, kSubArgumentType},
      {"-'a'", kGenArgument, kSubArgumentType},
      {"1 $ 'a'", kGenArgument, kSubArgumentType},
  };
  RecordingHook hook(Value(0));
  for (const auto& c : cases) {
    hook.clear();
    Evaluate(c.text);
    ASSERT_FALSE(hook.errors().empty()) << c.text;
    EXPECT_EQ(hook.errors()[0].gen_code, c.gen_code) << c.text;
    EXPECT_EQ(hook.errors()[0].sub_code.number(), c.sub_code) << c.text;
  }
  hook.set_answer(0);
  hook.clear();
  EXPECT_EQ(Evaluate("F(1 / 0) + 2").number(), 2);  // the hook's 0 is the quotient
  EXPECT_EQ(hook.errors()[0].operation.text(), "/");
}

TEST_F(EvaluatorTest, ACallTextThatReachesItselfEndsInTheLimitErrorNotAStackOverflow) {
  RecordingHook hook(Value("stopped"));
  RegisterProcedure("SELF", [](Args) { return Evaluate("SELF()"); });
  EXPECT_EQ(Evaluate("SELF()").text(), "stopped");
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenLimit);
  EXPECT_EQ(hook.errors()[0].operation.text(), "SELF()");
}

TEST_F(EvaluatorTest, ShortCircuitSkipsTheRightSide) {
  RecordingHook hook;
  EXPECT_FALSE(Evaluate(".F. .AND. MISSING").logical());
  EXPECT_TRUE(Evaluate(".T. .OR. MISSING").logical());
  EXPECT_TRUE(hook.errors().empty());
}

TEST_F(EvaluatorTest, ConditionsSeeVariablesAsTheyAreNow) {
  const std::shared_ptr<Expression> condition = Compile("AGE > 40");
  EXPECT_TRUE(Evaluate(*condition).logical());
  Assign("AGE", 30);
  EXPECT_FALSE(Evaluate(*condition).logical());
}

// A parsed text keeps the variables its names found only while no variable
// is created or released.
TEST_F(EvaluatorTest, AParsedTextFollowsVariablesMadeHiddenOrReleased) {
  const std::shared_ptr<Expression> condition = Compile("LATE == 1 .AND. AGE == 42");
  {
    RecordingHook hook;
    EXPECT_FALSE(Evaluate(*condition).logical());
    EXPECT_EQ(hook.errors().size(), 1u);  // LATE does not exist yet
  }
  CreatePublic("LATE", 1);
  EXPECT_TRUE(Evaluate(*condition).logical());
  {
    CallLevel level("CALLER");
    CreatePrivate("AGE", 7);
    EXPECT_FALSE(Evaluate(*condition).logical());
  }
  EXPECT_TRUE(Evaluate(*condition).logical());
}

}  // namespace
}  // namespace rt
