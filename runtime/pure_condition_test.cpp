#include "runtime/pure_condition.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/pure_functions.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace rt {
namespace {

Value Identity(Args args) { return args[0]; }

class PureConditionTest : public testing::Test {
 protected:
  PureConditionTest() {
    RegisterRuntimeFunctions();
    CreatePublic("NAME", "SMITH");
    CreatePublic("AGE", 42);
    CreatePublic("DAY", Date::FromYmd(2026, 12, 15));
    CreatePublic("YES", true);
    CreatePublic("NONE");
    CreatePublic("LIST", Value::ArrayOf({10, Value::ArrayOf({"a", "b"}), "x"}));
  }
  ~PureConditionTest() override {
    ClearProcedures();
    ClearVariables();
    ClearExpressionCache();
  }

  // The answer over the variables as they stand, each name read in place.
  static std::optional<bool> Pure(const Expression& expression) {
    std::vector<const Value*> operands;
    for (const std::string& name : expression.names) operands.push_back(FindVariable(name));
    PureCondition condition(expression);
    EXPECT_TRUE(condition.pure());
    return condition.Holds(operands.data());
  }
};

// Every text gives what Evaluate gives when Evaluate raises nothing and
// answers a logical; nothing (and no error) exactly where it does not.
TEST_F(PureConditionTest, AgreesWithTheEvaluator) {
  const char* const texts[] = {
      "AGE * 2 + 1 > 80 .AND. LEFT(NAME, 1) == 'S'",
      "AGE - 2 == 40 .AND. AGE / 4 == 10.5 .AND. AGE % 5 == 2 .AND. AGE ** 2 == 1764",
      "-AGE < 0",
      "NAME + 'X' == 'SMITHX' .AND. 'A  ' - 'B' == 'AB  '",
      "DAY + 1 > DAY .AND. 1 + DAY > DAY .AND. DAY - 1 < DAY .AND. DAY - DAY == 0",
      "UPPER(LOWER(NAME)) == NAME .AND. LEN(NAME) == 5",
      "LEFT(UPPER(SUBSTR(NAME, 2)), 2) == 'MI'",    // a function of a function's answer
      "LEFT('ab', 1) == 'a' .AND. LEN(LIST) == 3",  // constant arguments
      "LIST[1] == 10 .AND. LIST[2][2] == 'b' .AND. LEN(LIST[2]) == 2",
      "RIGHT(LIST[3] + NAME, 1) == 'H'",
      "INT(AGE / 5) == 8 .OR. ABS(-AGE) == 1",
      "(AGE > 1) == YES .AND. .NOT. (NAME $ 'X')",
      "AGE > 50 .AND. AGE / 0 == 1",  // .AND. decides before the zero divisor
      // Each of these raises (or gives a non-logical) in the evaluator.
      "AGE / 0 == 1",
      "AGE % 0 == 1",
      "NAME * 2 > 1",
      "NAME - 1 == 1",
      "-NAME == 1",
      "LEFT(AGE, 1) == 'A'",
      "LEN(AGE) == 1",
      "LIST[4] == 1",
      "LIST[0] == 1",
      "LIST['a'] == 1",
      "AGE[1] == 1",
      "MISSING + 1 == 1",
      "AGE + MISSING == 1",
      "LEFT(MISSING, 1) == 'A'",
      "AGE + 1",
      "LEFT(NAME, 1)",
      "LIST[2]",
      ".NOT. (AGE + 1)",
      "AGE + 1 .AND. YES",
  };
  RecordingHook hook;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::shared_ptr<Expression> expression = Compile(text);
    const std::optional<bool> pure = Pure(*expression);
    EXPECT_TRUE(hook.errors().empty());
    const Value evaluated = Evaluate(*expression);
    if (hook.errors().empty() && evaluated.is_logical()) {
      EXPECT_EQ(pure, std::optional<bool>(evaluated.logical()));
    } else {
      EXPECT_EQ(pure, std::nullopt);
    }
    hook.clear();
  }
}

// The same condition over other operands: what a search gives each record.
TEST_F(PureConditionTest, ReadsTheOperandsItIsGiven) {
  const std::shared_ptr<Expression> expression =
      Compile("AGE * 2 + 1 > 80 .AND. LEFT(NAME, 1) == 'A'");
  PureCondition condition(*expression);
  ASSERT_TRUE(condition.pure());
  ASSERT_EQ(expression->names, (std::vector<std::string>{"AGE", "NAME"}));
  const Value ages[] = {40, 39, 40, Value("x")};
  const Value names[] = {"ANN", "ANN", "BOB", "ANN"};
  const std::optional<bool> expected[] = {true, false, false, std::nullopt};
  for (size_t i = 0; i < std::size(ages); ++i) {
    const Value* operands[] = {&ages[i], &names[i]};
    EXPECT_EQ(condition.Holds(operands), expected[i]) << i;
  }
  const Value* missing[] = {&ages[0], nullptr};
  EXPECT_EQ(condition.Holds(missing), std::nullopt);
}

TEST_F(PureConditionTest, ConditionsThatCallOtherCodeOrCannotBeEvaluatedAreNotPure) {
  RegisterProcedure("ID", Identity);
  for (const char* text : {"ID(YES)", "LEFT(ID(NAME), 1) == 'S'", "NOSUCH(1) == 1",
                           "LEFT(1, 2) == 'A'",  // constant arguments that raise
                           "AGE =="}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(PureCondition(*Compile(text)).pure());
  }
  // A procedure of a program under a function's name is the program's.
  ClearProcedures();
  RegisterProcedure("LEFT", Identity);
  RegisterRuntimeFunctions();
  EXPECT_FALSE(PureCondition(*Compile("LEFT(NAME, 1) == 'S'")).pure());
  EXPECT_TRUE(PureCondition(*Compile("RIGHT(NAME, 1) == 'H'")).pure());
}

// Evaluate would raise the limit error inside 200 nested evaluations.
Value Nested(Args args) {
  if (args[0].number() > 1) return Evaluate("NESTED(" + std::to_string(args[0].number() - 1) + ")");
  const std::shared_ptr<Expression> expression = Compile("AGE + 1 > 0");
  const Value* operand = FindVariable("AGE");
  return PureCondition(*expression).Holds(&operand).has_value();
}

TEST_F(PureConditionTest, AnswersNothingAtTheNestingLimit) {
  RegisterProcedure("NESTED", Nested);
  EXPECT_TRUE(Evaluate("NESTED(10)").logical());
  EXPECT_FALSE(Evaluate("NESTED(" + std::to_string(kMaxEvaluationNesting) + ")").logical());
}

}  // namespace
}  // namespace rt
