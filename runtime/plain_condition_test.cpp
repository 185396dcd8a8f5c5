#include "runtime/plain_condition.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace rt {
namespace {

Value Identity(Args args) { return args[0]; }

class PlainConditionTest : public testing::Test {
 protected:
  PlainConditionTest() {
    CreatePublic("NAME", "SMITH");
    CreatePublic("AGE", 42);
    CreatePublic("DAY", Date::FromYmd(2026, 12, 15));
    CreatePublic("YES", true);
    CreatePublic("NONE");
    CreatePublic("LIST", Value::ArrayOf({1}));
  }
  ~PlainConditionTest() override {
    ClearProcedures();
    ClearVariables();
    ClearExpressionCache();
  }

  // The answer over the variables as they stand, each name read in place.
  static std::optional<bool> Plain(const Expression& expression) {
    std::vector<const Value*> operands;
    for (const std::string& name : expression.names) operands.push_back(FindVariable(name));
    return PlainConditionHolds(expression, operands.data());
  }
};

// Every text gives what Evaluate gives when Evaluate raises nothing and
// answers a logical; nothing (and no error) exactly where it does not.
TEST_F(PlainConditionTest, AgreesWithTheEvaluator) {
  const char* const texts[] = {
      "NAME == 'SMITH' .AND. AGE == 42",
      "NAME = 'SM'",  // prefix
      "NAME == 'SM'",
      "NAME != 'SM' .OR. AGE > 100",
      "NAME <> 'X'",
      "NAME # 'SMITH'",
      "name == 'SMITH'",  // names are found as the evaluator finds them
      "AGE < 42 .OR. AGE <= 42",
      "AGE >= 43 .OR. .NOT. YES",
      "'MI' $ NAME",
      "DAY > DAY .OR. DAY == DAY",
      "YES > .F.",
      "NONE == NONE .AND. NONE != 1",  // the empty value equals only itself
      "(AGE == 42) == YES",
      "AGE > 1 .AND. (NAME < 'T' .OR. NAME > 'Z')",
      ".T.",
      "YES .AND. .NOT. .F.",
      "AGE > 50 .AND. NAME == 1",  // .AND. decides before the bad comparison
      // Each of these raises (or gives a non-logical) in the evaluator.
      "NAME == 1",
      "AGE < 'A'",
      "LIST < LIST",
      "1 $ NAME",
      "MISSING == 1",
      "AGE == MISSING",
      "AGE .AND. YES",
      "YES .AND. AGE",
      ".NOT. AGE",
      "NAME",
      "NONE",
  };
  RecordingHook hook;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::shared_ptr<Expression> expression = Compile(text);
    ASSERT_TRUE(IsPlainCondition(*expression));
    const std::optional<bool> plain = Plain(*expression);
    EXPECT_TRUE(hook.errors().empty());
    const Value evaluated = Evaluate(*expression);
    if (hook.errors().empty() && evaluated.is_logical()) {
      EXPECT_EQ(plain, std::optional<bool>(evaluated.logical()));
    } else {
      EXPECT_EQ(plain, std::nullopt);
    }
    hook.clear();
  }
}

TEST_F(PlainConditionTest, ConditionsThatComputeOrCallAreNotPlain) {
  RegisterProcedure("ID", Identity);
  // Each left side waits on the stack for the comparison on its right.
  std::string deep = "YES";
  for (int depth = 0; depth < 20; ++depth) deep = "YES == (" + deep + ")";
  for (const std::string& text : std::vector<std::string>{
           "ID(YES)", "AGE + 1 > 2", "-AGE < 0", "LIST[1] == 1", "AGE % 2 == 0", "NAME ==", deep}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsPlainCondition(*Compile(text)));
  }
}

// Evaluate would raise the limit error inside 200 nested evaluations.
Value Nested(Args args) {
  if (args[0].number() > 1) return Evaluate("NESTED(" + std::to_string(args[0].number() - 1) + ")");
  const std::shared_ptr<Expression> expression = Compile("YES");
  const Value* operand = FindVariable("YES");
  return PlainConditionHolds(*expression, &operand).has_value();
}

TEST_F(PlainConditionTest, AnswersNothingAtTheNestingLimit) {
  RegisterProcedure("NESTED", Nested);
  EXPECT_TRUE(Evaluate("NESTED(10)").logical());
  EXPECT_FALSE(Evaluate("NESTED(" + std::to_string(kMaxEvaluationNesting) + ")").logical());
}

}  // namespace
}  // namespace rt
