/*
 * Exercises the evaluator through its public calls and checks what results, parse counts and
 * errors raised through a recording hook look like. The fixture registers the helper procedures
 * and public variables before each test and clears procedures, variables and the expression cache
 * after it, so every test starts with the same names and an empty cache. Helpers defined here take
 * part in evaluations: Nested evaluates again from inside an evaluation, and Note appends to a
 * shared trace string to expose evaluation order. ParseCount is never reset, so tests compare
 * differences taken before and after.
 */
#include "runtime/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/call_levels.h"
#include "runtime/compare.h"
#include "runtime/date.h"
#include "runtime/parser.h"
#include "runtime/procedures.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace rt {
namespace {

// Identity procedure: returns its first argument unchanged, so "F(F(F(7)))" gives 7 and "F(1 / 0)
// + 2" passes the hook's answer through.
Value First(Args args) { return args[0]; }
// Gives the argument count, left-out arguments included: "COUNT(,)" gives 2. It is registered as
// "Count", yet the table expects "count()" and "COUNT(,)" to reach it, so procedure names are
// expected to match regardless of case.
Value Count(Args args) { return Value(args.count()); }
// Joins its arguments' texts, writing "U" for an empty one so a left-out argument shows:
// "JOIN('a',,'c')" gives "aUc". The cache test also uses it to build long texts.
Value Join(Args args) {
  std::string joined;
  for (const Value& arg : args) joined += arg.is_empty() ? "U" : arg.text();
  return joined;
}
// Evaluates its argument text again from inside an evaluation.
Value Nested(Args args) { return Evaluate(args[0].text()); }
// Notes its argument in `trace`, to show the order of evaluation.
std::string trace;
// Appends its argument to `trace` and returns it unchanged. `trace` is shared across tests and the
// fixture never resets it, so a test that reads it clears it first.
Value Note(Args args) {
  trace += args[0].text();
  return args[0];
}

// Fixture whose constructor and destructor bracket each test.
class EvaluatorTest : public testing::Test {
 protected:
  // LIST holds 10, a nested array {"a","b"} and "x", so "list[2][2]" and "LIST[2, 1]" reach the
  // inner array and "LIST[4]" is out of range.
  EvaluatorTest() {
    RegisterProcedure("F", First);
    RegisterProcedure("Count", Count);
    RegisterProcedure("JOIN", Join);
    RegisterProcedure("NESTED", Nested);
    RegisterProcedure("NOTE", Note);
    CreatePublic("NAME", "SMITH");
    CreatePublic("AGE", 42);
    CreatePublic("LIST", Value::ArrayOf({10, Value::ArrayOf({"a", "b"}), "x"}));
    CreatePublic("DAY", Date::FromYmd(2026, 12, 15));
  }
  // Clearing the cache here means a text evaluated in one test is parsed again in the next, which
  // the parse-count tests rely on.
  ~EvaluatorTest() override {
    ClearProcedures();
    ClearVariables();
    ClearExpressionCache();
  }
};

// Each case checks the type first and then exact equality, so a logical cannot pass for a number.
// "2 ** 3 ^ 2" gives 64, i.e. (2**3)^2, not 2^9 = 512, so power groups left to right. "'ab  ' -
// 'cd'" gives "abcd  ": minus moves the left's trailing spaces to the end. "'ABC' > 'AB'" is false
// because prefix equality counts them equal.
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

// "LATER(3)" fails, then succeeds once LATER is registered, yet is parsed only once: the parse is
// reused and the procedure is looked up at each evaluation.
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

// Every malformed text must give exactly one syntax error, carrying the whole text as its
// operation, and evaluate to the hook's answer.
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
  // Offset 4 is the "2" in "F(1 2)": F, (, 1 and the space take offsets 0 to 3.
  EXPECT_EQ(hook.errors()[0].args[1].text(), "expected \")\" at offset 4");
  // Failures are cached like successes: raised again, not parsed again.
  const uint64_t before = ParseCount();
  hook.clear();
  // "F(" was already parsed in the loop above, so its cached failure is raised again while
  // ParseCount stays put.
  Evaluate("F(");
  EXPECT_EQ(ParseCount(), before);
  EXPECT_EQ(hook.errors().size(), 1u);
}

// Only the first recorded error of each case is checked; later links may raise more. "LIST[0]" and
// "LIST[-1]" failing as bound errors shows indexes start at 1, so the three-item LIST takes 1 to
// 3.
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
  // Sets the answer to 0 again and empties the record, so the next error is the first one.
  hook.set_answer(0);
  hook.clear();
  EXPECT_EQ(Evaluate("F(1 / 0) + 2").number(), 2);  // the hook's 0 is the quotient
  EXPECT_EQ(hook.errors()[0].operation.text(), "/");
}

// Add is the "+" of call texts: each pair gives what "A + B" gives over
// variables holding them, errors and the hook's answer included.
TEST_F(EvaluatorTest, AddAnswersWhatPlusInACallTextAnswers) {
  // The pairs cover number plus number, text plus text, date plus number in either order, and
  // mismatched pairs. Whichever of them raise, Add and "A + B" must raise the same number of
  // errors and give the same value.
  const std::pair<Value, Value> pairs[] = {
      {Value(2), Value(3.5)},
      {Value("ab"), Value(" c")},
      {Value(Date::FromYmd(2026, 12, 30)), Value(3)},
      {Value(3), Value(Date::FromYmd(2026, 12, 30))},
      {Value("a"), Value(1)},
      {Value(), Value("a")},
      {Value(Date::FromYmd(2026, 1, 1)), Value(Date::FromYmd(2026, 1, 2))},
  };
  RecordingHook hook(Value("answer"));
  for (const auto& [left, right] : pairs) {
    // Putting the pair into A and B lets "A + B" see the very values Add was given.
    CreatePublic("A") = left;
    CreatePublic("B") = right;
    hook.clear();
    const Value sum = Add(left, right);
    // Copied because the hook's record is cleared before the text is evaluated.
    const std::vector<Error> errors = hook.errors();
    hook.clear();
    const Value expected = Evaluate("A + B");
    // Labels any failure with the type letters of the pair.
    SCOPED_TRACE(std::string(1, TypeLetter(left.type())) + TypeLetter(right.type()));
    EXPECT_TRUE(ValuesEqual(sum, expected, Equality::kExact));
    ASSERT_EQ(errors.size(), hook.errors().size());
    if (!errors.empty()) {
      EXPECT_EQ(errors[0].operation.text(), "+");
      ASSERT_EQ(errors[0].args.size(), 2u);
      EXPECT_TRUE(ValuesEqual(errors[0].args[0], left, Equality::kExact));
      EXPECT_TRUE(ValuesEqual(errors[0].args[1], right, Equality::kExact));
      EXPECT_EQ(sum.text(), "answer");
    }
  }
  // Three days after 2026-12-30 crosses the year end: 2027-01-02.
  EXPECT_EQ(Add(Value(Date::FromYmd(2026, 12, 30)), Value(3)).date(), Date::FromYmd(2027, 1, 2));
}

// SELF evaluates "SELF()" again from inside itself, one nesting level per call, until
// kMaxEvaluationNesting. Only the innermost evaluation raises the limit error; its "stopped" then
// returns out through every SELF level, so exactly one error is recorded.
TEST_F(EvaluatorTest, ACallTextThatReachesItselfEndsInTheLimitErrorNotAStackOverflow) {
  RecordingHook hook(Value("stopped"));
  RegisterProcedure("SELF", [](Args) { return Evaluate("SELF()"); });
  EXPECT_EQ(Evaluate("SELF()").text(), "stopped");
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenLimit);
  EXPECT_EQ(hook.errors()[0].operation.text(), "SELF()");
}

// `term op term op ...` with `terms` terms.
std::string Chain(std::string_view term, std::string_view op, int terms) {
  // Chain("1", "+", 3) gives "1 + 1 + 1"; one term gives the term alone.
  std::string text(term);
  for (int i = 1; i < terms; ++i) (((text += ' ') += op) += ' ') += term;
  return text;
}

// Concatenates `part` `times` times; zero times gives an empty string.
std::string Repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Term and level count for the long chains and nestings; expected results below are derived from
// it.
constexpr int kLongChain = 20000;

// Expected values follow from left-to-right grouping. AGE minus itself 19999 times is 42 -
// 42*19999 = 42*(2 - 20000). "7 % 7" is 0 and 0 % 7 stays 0. ".F. != .F." gives .F., and repeating
// it keeps .F.. ".T. < .T." is .F., and .F. < .T. would be .T., yet a chain of these yields false.
TEST_F(EvaluatorTest, ChainsOfAnyLengthEvaluateWithoutExhaustingTheStack) {
  // An array holding itself, so that any number of subscripts finds it.
  const Value ring = Value::NewArray(1);
  // RING[1] is RING itself, so any number of "[1]" subscripts still finds RING.
  ring.Set(1, ring);
  CreatePublic("RING", ring);
  const struct {
    std::string text;
    Value result;
  } cases[] = {
      {Chain("1", "+", kLongChain), kLongChain},
      {Chain("AGE", "-", kLongChain), 42 * (2 - kLongChain)},
      {Chain("1", "*", kLongChain), 1},
      {Chain("1", "/", kLongChain), 1},
      {Chain("7", "%", kLongChain), 0},
      {Chain("1", "**", kLongChain), 1},
      {Chain("'a'", "+", kLongChain), std::string(kLongChain, 'a')},
      {Chain(".T.", ".AND.", kLongChain), true},
      {Chain(".F.", ".OR.", kLongChain), false},
      {Chain(".T.", "=", kLongChain), true},
      {Chain(".T.", "==", kLongChain), true},
      {Chain(".F.", "!=", kLongChain), false},
      {Chain(".T.", "<", kLongChain), false},
      {Chain(".T.", "<=", kLongChain), true},
      {Chain(".T.", ">", kLongChain), false},
      {Chain(".T.", ">=", kLongChain), true},
      {"F(" + Chain("1", "+", kLongChain) + ") + 1", kLongChain + 1},
      {"RING" + Repeated("[1]", kLongChain) + " == RING", true},
      {"RING[1" + Repeated(", 1", kLongChain) + "] == RING", true},
  };
  RecordingHook hook;
  for (const auto& c : cases) {
    const Value result = Evaluate(c.text);
    ASSERT_EQ(result.type(), c.result.type()) << c.text.substr(0, 20);
    EXPECT_TRUE(ValuesEqual(result, c.result, Equality::kExact)) << c.text.substr(0, 20);
  }
  EXPECT_TRUE(hook.errors().empty());
  // Every link of a failing chain raises its error and goes on with the answer.
  hook.set_answer(true);
  EXPECT_TRUE(Evaluate(Chain("'a'", "$", kLongChain)).logical());
  EXPECT_EQ(hook.errors().size(), size_t{kLongChain - 2});
  // Empties the slot so RING no longer holds itself once the test ends.
  ring.Set(1, Value());
}

// Each text opens far more levels than the parser takes, so each gives a single syntax error
// instead of evaluating.
TEST_F(EvaluatorTest, NestingOfAnyDepthIsASyntaxError) {
  const std::string texts[] = {
      Repeated("(", kLongChain) + "1" + Repeated(")", kLongChain),
      Repeated("-", kLongChain) + "1",
      Repeated(".NOT. ", kLongChain) + ".T.",
      Repeated("F(", kLongChain) + "1" + Repeated(")", kLongChain),
      Repeated("LIST[", kLongChain) + "1" + Repeated("]", kLongChain),
  };
  RecordingHook hook(Value("answer"));
  for (const std::string& text : texts) {
    hook.clear();
    EXPECT_EQ(Evaluate(text).text(), "answer") << text.substr(0, 20);
    ASSERT_EQ(hook.errors().size(), 1u);
    EXPECT_EQ(hook.errors()[0].gen_code, kGenSyntax);
    EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubSyntax);
  }
}

// Each parenthesis, call, subscript and unary operator nests one level,
// whichever of them open it: kMaxParseNesting levels evaluate, one more is
// refused with the syntax error and nothing evaluated.
TEST_F(EvaluatorTest, EachOpenerNestsOneLevelUpToTheLimit) {
  // ONE holds a single 1, so "ONE[1]" is 1 and subscripts nested inside it keep giving 1.
  CreatePublic("ONE", Value::ArrayOf({1}));
  struct Opener {
    const char* open;
    const char* close;
  };
  const struct {
    const char* what;
    std::vector<Opener> openers;  // taken in turn, outermost first
    const char* inner;
    Value result;  // of kMaxParseNesting levels
  } kCases[] = {
      {"parentheses", {{"(", ")"}}, "1", 1},
      {"calls", {{"F(", ")"}}, "1", 1},
      {"subscripts", {{"ONE[", "]"}}, "1", 1},
      {"minus signs", {{"-", ""}}, "1", 1},
      {"plus signs", {{"+", ""}}, "1", 1},
      {".NOT.", {{".NOT. ", ""}}, ".T.", true},
      {"mixed", {{"ONE[", "]"}, {"-", ""}, {"-", ""}, {"F(", ")"}, {"(", ")"}}, "1", 1},
      {".NOT. in parentheses", {{".NOT. ", ""}, {"(", ")"}}, ".T.", true},
  };
  RecordingHook hook(Value("answer"));
  for (const auto& c : kCases) {
    // Builds each text at exactly kMaxParseNesting levels and one past it.
    for (const int levels : {kMaxParseNesting, kMaxParseNesting + 1}) {
      std::string open;
      std::string close;
      // Level i uses openers[i % size]; openings are appended and closings prepended so they close
      // innermost first. With "mixed", two levels give "ONE[-1]".
      for (int level = 0; level < levels; ++level) {
        const Opener& opener = c.openers[level % c.openers.size()];
        open += opener.open;
        close = opener.close + close;
      }
      const std::string text = open + c.inner + close;
      hook.clear();
      const Value result = Evaluate(text);
      if (levels == kMaxParseNesting) {
        EXPECT_TRUE(hook.errors().empty()) << c.what;
        EXPECT_TRUE(ValuesEqual(result, c.result, Equality::kExact)) << c.what;
      } else {
        EXPECT_EQ(result.text(), "answer") << c.what;
        ASSERT_EQ(hook.errors().size(), 1u) << c.what;
        EXPECT_EQ(hook.errors()[0].gen_code, kGenSyntax) << c.what;
        EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubSyntax) << c.what;
        // rfind with position 0 returns 0 only when the message starts with this phrase.
        EXPECT_EQ(hook.errors()[0].args[1].text().rfind("nested too deeply at offset", 0), 0u)
            << c.what;
      }
    }
  }
}

// The deepest text the parser takes, evaluated at every level of the
// deepest nesting of evaluations: what a 1 MB stack must hold.
TEST_F(EvaluatorTest, TheDeepestTextsAtTheDeepestNestingFitTheStack) {
  // Grows the depth until Compile reports the text invalid, keeping the last valid one: the
  // deepest "-(...NESTED(TEXT)...)" the parser accepts.
  std::string deepest;
  for (int depth = 1;; ++depth) {
    std::string text = Repeated("-(", depth) + "NESTED(TEXT)" + Repeated(")", depth);
    if (!Compile(text)->valid) break;
    deepest = std::move(text);
  }
  // TEXT holds that same text, so each NESTED evaluates it once more, one evaluation deeper, until
  // the limit error. The hook's 1 then passes out through an uncounted number of minus signs,
  // hence the absolute value.
  CreatePublic("TEXT", deepest);
  RecordingHook hook(Value(1));
  EXPECT_EQ(std::fabs(Evaluate(deepest).number()), 1);
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenLimit);
}

// Note's trace shows operands and call arguments both run left to right.
TEST_F(EvaluatorTest, OperandsAndArgumentsAreEvaluatedLeftToRight) {
  RecordingHook hook;
  trace.clear();
  EXPECT_EQ(Evaluate("NOTE('a') + NOTE('b') + JOIN(NOTE('c'), NOTE('d'))").text(), "abcd");
  EXPECT_EQ(trace, "abcd");
  // The order of the two undefined-variable errors shows the same order for variables.
  Evaluate("MISSING1 + MISSING2");
  ASSERT_GE(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[0].operation.text(), "MISSING1");
  EXPECT_EQ(hook.errors()[1].operation.text(), "MISSING2");
  // An unknown procedure is reported before its arguments are evaluated.
  hook.clear();
  // The trace stays "abcd" and only one error is recorded: NOTE('e') never ran and "1 / 0" was
  // never divided.
  Evaluate("MISSING(NOTE('e'), 1 / 0)");
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenNoFunction);
  EXPECT_EQ(trace, "abcd");
}

// The procedure table emptied while a call's arguments run, and the same
// text evaluated again meanwhile, which looks the procedure up anew.
TEST_F(EvaluatorTest, AProcedureGoneWhileItsArgumentsRunIsReportedNotCalled) {
  // CLEARER empties the table and evaluates the same text again. The inner evaluation finds OUTER
  // gone (first error). The outer evaluation, having looked OUTER up before its argument, is
  // expected to report OUTER again (second error) rather than call it, so the result is "gone".
  RegisterProcedure("OUTER", First);
  RegisterProcedure("CLEARER", [](Args) {
    ClearProcedures();
    return Evaluate("OUTER(CLEARER())");
  });
  RecordingHook hook(Value("gone"));
  EXPECT_EQ(Evaluate("OUTER(CLEARER())").text(), "gone");
  ASSERT_EQ(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[1].gen_code, kGenNoFunction);
  EXPECT_EQ(hook.errors()[1].operation.text(), "OUTER");
}

// The loop evaluates kMaxCachedExpressions + 1 new texts, more than the cache holds, so it starts
// afresh and "F(1)" needs exactly one new parse. ClearExpressionCache then forces a second one.
TEST_F(EvaluatorTest, ATextFromAClearedCacheIsParsedAgain) {
  EXPECT_EQ(Evaluate("F(1)").number(), 1);
  for (size_t i = 0; i <= kMaxCachedExpressions; ++i) Evaluate("F(" + std::to_string(i) + ")");
  const uint64_t before = ParseCount();
  EXPECT_EQ(Evaluate("F(1)").number(), 1);
  EXPECT_EQ(ParseCount() - before, 1u);
  ClearExpressionCache();
  EXPECT_EQ(Evaluate("F(1)").number(), 1);
  EXPECT_EQ(ParseCount() - before, 2u);
}

// Random texts past the cache's count and bytes, some first met inside an
// evaluation, where it may not start afresh: each gives its own result, and
// a text evaluated again at once is not parsed again.
TEST_F(EvaluatorTest, CachedTextsGiveTheirOwnResultsThroughClearsAndNesting) {
  // A fixed seed keeps the run repeatable. Case 0 builds a JOIN of 600 to 1099 x's and the digits
  // of n, split into two arguments so the result equals `joined`; these long texts reach the byte
  // limit. Case 1 wraps the call in NESTED so the text is first met inside an evaluation. The
  // other six cases in eight stay "F(n)".
  std::mt19937 random(20261216);
  for (int step = 0; step < 30000; ++step) {
    const int n = static_cast<int>(random() % 6000);
    std::string text = "F(" + std::to_string(n) + ")";
    std::string joined;
    switch (random() % 8) {
      case 0:
        joined = std::string(600 + n % 500, 'x') + std::to_string(n);
        text = "JOIN('" + joined.substr(0, joined.size() - std::to_string(n).size()) + "','" +
               std::to_string(n) + "')";
        break;
      case 1:
        text = "NESTED('" + text + "')";
        break;
      default:
        break;
    }
    const Value result = Evaluate(text);
    if (joined.empty()) {
      ASSERT_EQ(result.number(), n) << text;
    } else {
      ASSERT_EQ(result.text(), joined);
    }
    // Evaluating the text again at once must find it cached.
    const uint64_t parses = ParseCount();
    Evaluate(text);
    ASSERT_EQ(ParseCount(), parses) << text;
  }
}

// Inside one evaluation the cache may not start afresh: more new texts than
// it holds still evaluate to their own results, again and again.
TEST_F(EvaluatorTest, MoreTextsThanTheCacheHoldsInsideOneEvaluation) {
  // SWEEP evaluates 8000 distinct texts twice within one evaluation, more than the cache holds,
  // and counts wrong results. The outermost "F(7999)" evaluation after it is where a fresh start
  // may happen.
  RegisterProcedure("SWEEP", [](Args) {
    int wrong = 0;
    for (int round = 0; round < 2; ++round) {
      for (int n = 0; n < 8000; ++n) {
        if (Evaluate("F(" + std::to_string(n) + ")").number() != n) ++wrong;
      }
    }
    return Value(wrong);
  });
  EXPECT_EQ(Evaluate("SWEEP()").number(), 0);
  EXPECT_EQ(Evaluate("F(7999)").number(), 7999);
}

// MISSING is never looked up when the left side decides the result, so no undefined-variable error
// is recorded.
TEST_F(EvaluatorTest, ShortCircuitSkipsTheRightSide) {
  RecordingHook hook;
  EXPECT_FALSE(Evaluate(".F. .AND. MISSING").logical());
  EXPECT_TRUE(Evaluate(".T. .OR. MISSING").logical());
  EXPECT_TRUE(hook.errors().empty());
}

// The compiled condition reads AGE's current value at each evaluation: 42 > 40 holds, 30 > 40 does
// not.
TEST_F(EvaluatorTest, ConditionsSeeVariablesAsTheyAreNow) {
  const std::shared_ptr<Expression> condition = Compile("AGE > 40");
  EXPECT_TRUE(Evaluate(*condition).logical());
  Assign("AGE", 30);
  EXPECT_FALSE(Evaluate(*condition).logical());
}

// A parsed text keeps the variables its names found only while no variable
// is created or released.
TEST_F(EvaluatorTest, AParsedTextFollowsVariablesMadeHiddenOrReleased) {
  // LATE does not exist at compile time, so the first evaluation raises one error. Once LATE is
  // created, the same parsed text finds it.
  const std::shared_ptr<Expression> condition = Compile("LATE == 1 .AND. AGE == 42");
  {
    RecordingHook hook;
    EXPECT_FALSE(Evaluate(*condition).logical());
    EXPECT_EQ(hook.errors().size(), 1u);  // LATE does not exist yet
  }
  CreatePublic("LATE", 1);
  EXPECT_TRUE(Evaluate(*condition).logical());
  {
    // Inside this call level a private AGE of 7 hides the public one; once the level ends, AGE is
    // 42 again and the condition holds.
    CallLevel level("CALLER");
    CreatePrivate("AGE", 7);
    EXPECT_FALSE(Evaluate(*condition).logical());
  }
  EXPECT_TRUE(Evaluate(*condition).logical());
}

}  // namespace
}  // namespace rt
