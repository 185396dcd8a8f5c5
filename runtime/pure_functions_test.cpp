/*
 * Tests the runtime functions through the evaluator. The fixture registers them along with two
 * publics, and each case evaluates a call text under a RecordingHook. The test then compares
 * either the answer or the single error that was raised. The last test registers a procedure first
 * under a runtime function's name, and checks that the runtime's registration leaves that name
 * alone and gives it no quiet form.
 */
#include "runtime/pure_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/evaluator.h"
#include "runtime/procedures.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace rt {
namespace {

class PureFunctionsTest : public testing::Test {
 protected:
  // NAME has two blanks on each side, so TRIM and ALLTRIM give different answers for it; LIST
  // gives LEN an array of three elements.
  PureFunctionsTest() {
    RegisterRuntimeFunctions();
    CreatePublic("NAME", "  Smith  ");
    CreatePublic("LIST", Value::ArrayOf({1, 2, 3}));
  }
  // Empties procedures, variables and the expression cache, so the next test starts from nothing
  // and registers everything afresh.
  ~PureFunctionsTest() override {
    ClearProcedures();
    ClearVariables();
    ClearExpressionCache();
  }
};

TEST_F(PureFunctionsTest, AnswerFromTheirArguments) {
  // A text or a number converts to a Value here, and the type is checked before the contents, so a
  // number 9 never passes for the text "9".
  const struct {
    const char* text;
    Value expected;
  } kCases[] = {
      {"LEFT('abcdef', 2)", "ab"},
      {"left('abc', 2.9)", "ab"},  // names without regard to case; fractions cut off
      {"LEFT('abc', 0)", ""},
      {"LEFT('abc', -4)", ""},
      {"LEFT('abc', 10 ** 300)", "abc"},
      {"LEFT('abc', NAN)", ""},
      {"RIGHT('abcdef', 2)", "ef"},
      {"RIGHT('abc', 9)", "abc"},
      {"RIGHT('abc', 0)", ""},
      {"SUBSTR('abcdef', 2, 3)", "bcd"},
      {"SUBSTR('abcdef', 5)", "ef"},
      {"SUBSTR('abcdef', 0, 2)", "ab"},
      {"SUBSTR('abcdef', -2)", "ef"},
      {"SUBSTR('abcdef', -9, 2)", "ab"},
      {"SUBSTR('abcdef', 7)", ""},
      {"SUBSTR('abcdef', 2, 0)", ""},
      {"SUBSTR('abcdef', 2, 99)", "bcdef"},
      {"UPPER('aZ9é')", "AZ9é"},
      {"LOWER('AbZ9')", "abz9"},
      {"TRIM(NAME)", "  Smith"},
      {"ALLTRIM(NAME)", "Smith"},
      {"ALLTRIM('   ')", ""},
      {"TRIM(TAB)", "\t"},  // only blanks are trimmed
      {"LEN(NAME)", 9},
      {"LEN(LIST)", 3},
      {"LEN('')", 0},
      {"ABS(-2.5)", 2.5},
      {"INT(-2.5)", -2},
      {"INT(7.9)", 7},
  };
  // These publics are made only here because only these cases name them; a tab and a NaN reach the
  // call texts through variables.
  CreatePublic("TAB", "\t");
  CreatePublic("NAN", std::nan(""));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // A fresh hook for each case, so errors() holds only what this call raised.
    RecordingHook hook;
    const Value result = Evaluate(c.text);
    EXPECT_TRUE(hook.errors().empty());
    // The type is asserted first, so a wrong type fails here instead of reading text() or number()
    // from the wrong kind of value.
    ASSERT_EQ(result.type(), c.expected.type());
    if (result.is_text()) {
      EXPECT_EQ(result.text(), c.expected.text());
    } else {
      EXPECT_EQ(result.number(), c.expected.number());
    }
  }
}

// Each case has a wrong type, too few arguments or too many, and the error carries every argument
// passed: INT with four gives 4 and LOWER() gives 0.
TEST_F(PureFunctionsTest, WrongArgumentsRaiseTheArgumentErrorOfTheFunction) {
  const struct {
    const char* text;
    const char* operation;
    size_t args;
  } kCases[] = {
      {"LEFT(1, 2)", "LEFT", 2},     {"LEFT('a')", "LEFT", 1},
      {"LEFT('a', '1')", "LEFT", 2}, {"RIGHT('a', 1, 2)", "RIGHT", 3},
      {"SUBSTR('a')", "SUBSTR", 1},  {"SUBSTR('a', 1, 'x')", "SUBSTR", 3},
      {"UPPER(1)", "UPPER", 1},      {"LOWER()", "LOWER", 0},
      {"TRIM(LIST)", "TRIM", 1},     {"ALLTRIM('a', 'b')", "ALLTRIM", 2},
      {"LEN(1)", "LEN", 1},          {"ABS('1')", "ABS", 1},
      {"INT(1, 2, 3, 4)", "INT", 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The hook answers "answer", so the evaluation's result being that text shows the call gives
    // the hook's answer after it raises.
    RecordingHook hook(Value("answer"));
    EXPECT_EQ(Evaluate(c.text).text(), "answer");
    ASSERT_EQ(hook.errors().size(), 1u);
    EXPECT_EQ(hook.errors()[0].gen_code, kGenArgument);
    EXPECT_EQ(hook.errors()[0].operation.text(), c.operation);
    EXPECT_EQ(hook.errors()[0].args.size(), c.args);
  }
}

// Ignores its arguments; its only job is to be told apart from the runtime's LEFT.
Value Mine(Args) { return "mine"; }

TEST_F(PureFunctionsTest, AProcedureRegisteredFirstKeepsItsNameAndHasNoQuietForm) {
  // The fixture has already registered the runtime functions, so they are cleared first to let
  // Mine take LEFT before them.
  ClearProcedures();
  RegisterProcedure("LEFT", Mine);
  RegisterRuntimeFunctions();
  EXPECT_EQ(Evaluate("LEFT('abc', 1)").text(), "mine");
  // LEFT now names Mine, which has no quiet form, while RIGHT is still the runtime's and has one.
  EXPECT_EQ(QuietFormOf(FindProcedure("LEFT")), nullptr);
  EXPECT_NE(QuietFormOf(FindProcedure("RIGHT")), nullptr);
}

}  // namespace
}  // namespace rt
