/*
 * Tests the process-wide error hook and the raisers built on it. Covers what RaiseError returns,
 * the fields of the record, nesting inside the hook, a hook that replaces itself, and running out
 * of memory. Tests that install a hook restore the one they replaced. RecordingHook keeps each
 * record it sees and answers with the value it was given. Death tests check the single line on
 * standard error and exit code 1.
 */
#include "runtime/error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

TEST(ErrorHook, RaiseReturnsTheHooksAnswerAndSetterReturnsThePrevious) {
  // Kept so that the end of the test can restore it.
  ErrorHook original = SetErrorHook([](const Error&) { return Value(1); });
  ErrorHook first = SetErrorHook([](const Error& error) { return Value(error.gen_code * 10); });
  // The setter handed back the hook it replaced, which still answers 1.
  EXPECT_EQ(first(Error()).number(), 1);
  // kGenZeroDivide is 5, so the hook answers 5 * 10 = 50.
  EXPECT_EQ(RaiseError(BaseError(kGenZeroDivide, kSubDivideByZero, "Zero divisor", "/")).number(),
            50);
  SetErrorHook(std::move(original));
}

TEST(ErrorHook, RecordCarriesEveryField) {
  // Answers false, which RaiseError passes back to the caller.
  RecordingHook hook(false);
  Error error = BaseError(kGenOpen, 1001, "Open error", "USE", {Value("KV1.DBF")});
  error.subsystem = "DBFNTX";
  error.os_code = 32;
  error.file_name = "KV1.DBF";
  error.can_default = true;
  EXPECT_FALSE(RaiseError(error).logical());
  ASSERT_EQ(hook.errors().size(), 1u);
  const Error& seen = hook.errors()[0];
  EXPECT_EQ(seen.subsystem.text(), "DBFNTX");
  EXPECT_EQ(seen.gen_code, kGenOpen);
  EXPECT_EQ(seen.sub_code.number(), 1001);
  EXPECT_EQ(seen.os_code, 32u);
  EXPECT_EQ(seen.severity, kSeverityError);
  EXPECT_EQ(seen.description.text(), "Open error");
  EXPECT_EQ(seen.operation.text(), "USE");
  EXPECT_EQ(seen.file_name.text(), "KV1.DBF");
  ASSERT_EQ(seen.args.size(), 1u);
  EXPECT_TRUE(seen.can_default);
}

// The records of the named raisers, field by field, as the error log shows
// them; each raiser hands back the hook's answer.
TEST(ErrorRaisers, BuildTheRecordsTheErrorLogShows) {
  // One element, so index 2 is past the end and index 0 is before the start.
  const Value array = Value::ArrayOf({Value("a")});
  struct Case {
    std::function<Value()> raise;
    int gen_code;
    int sub_code;
    const char* description;
    const char* operation;
    std::vector<Value> args;
  };
  const std::vector<Case> cases = {
      {[&] { return RaiseBoundError(array, 2, Access::kReading); },
       kGenBound,
       kSubArrayRead,
       "Bound error",
       "array access",
       {array, Value(2)}},
      {[&] { return RaiseBoundError(array, 0, Access::kAssigning); },
       kGenBound,
       kSubArrayAssign,
       "Bound error",
       "array assign",
       {array, Value(0)}},
      {[&] { return RaiseBoundError(array, 5, Access::kDeleting); },
       kGenBound,
       kSubArrayRead,
       "Bound error",
       "array delete",
       {array, Value(5)}},
      {[] {
         return RaiseArgumentError("+", {Value("a"), Value(1)});
       },
       kGenArgument,
       kSubArgumentType,
       "Argument error",
       "+",
       {Value("a"), Value(1)}},
      {[] { return RaiseArgumentError("UPPER", {}); },
       kGenArgument,
       kSubArgumentType,
       "Argument error",
       "UPPER",
       {}},
  };
  for (const Case& c : cases) {
    // A new hook for each case, so errors() holds only this raise.
    RecordingHook hook(Value("answer"));
    EXPECT_EQ(c.raise().text(), "answer");
    ASSERT_EQ(hook.errors().size(), 1u);
    const Error& seen = hook.errors()[0];
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(seen.subsystem.text(), "BASE");
    EXPECT_EQ(seen.gen_code, c.gen_code);
    EXPECT_EQ(seen.sub_code.number(), c.sub_code);
    EXPECT_EQ(seen.severity, kSeverityError);
    EXPECT_EQ(seen.description.text(), c.description);
    EXPECT_EQ(seen.operation.text(), c.operation);
    // BaseError never sets a file name, so the raisers leave it empty.
    EXPECT_TRUE(seen.file_name.is_empty());
    EXPECT_FALSE(seen.can_default);
    ASSERT_EQ(seen.args.size(), c.args.size());
    for (size_t i = 0; i < c.args.size(); ++i) {
      EXPECT_EQ(seen.args[i].type(), c.args[i].type());
      if (c.args[i].is_array()) {
        // The record keeps the same array the raiser was given, not an equal one.
        EXPECT_TRUE(seen.args[i].SameReference(c.args[i]));
      } else if (c.args[i].is_text()) {
        EXPECT_EQ(seen.args[i].text(), c.args[i].text());
      } else {
        EXPECT_EQ(seen.args[i].number(), c.args[i].number());
      }
    }
  }
}

TEST(ErrorRaisers, ElementOrRaiseAnswersTheElementOrNothingAfterTheError) {
  const Value array = Value::ArrayOf({Value("a"), Value("b")});
  RecordingHook hook(Value("ignored"));
  const Value* found = ElementOrRaise(array, 2);
  ASSERT_NE(found, nullptr);
  // The pointer points into the array itself.
  EXPECT_EQ(found, &array.At(2));
  EXPECT_TRUE(hook.errors().empty());

  // Past the end of the two elements: a bound error with 3 as its index argument.
  EXPECT_EQ(ElementOrRaise(array, 3), nullptr);
  // Index 0 skips the length and goes straight to the bound error.
  EXPECT_EQ(ElementOrRaise(array, 0), nullptr);
  // Not an array, index 0: no length is read, so only the argument error "array access" is raised.
  EXPECT_EQ(ElementOrRaise(Value("x"), 0), nullptr);
  // Index 1 reads the length first, which raises "array expected", and then the argument error is
  // raised, so this call raises two errors and five are raised in all.
  EXPECT_EQ(ElementOrRaise(Value("x"), 1), nullptr);
  ASSERT_EQ(hook.errors().size(), 5u);
  EXPECT_EQ(hook.errors()[0].sub_code.number(), kSubArrayRead);
  EXPECT_EQ(hook.errors()[0].args[1].number(), 3);
  EXPECT_EQ(hook.errors()[1].args[1].number(), 0);
  // No array: index 0 reads no length; any other index reads it first.
  for (size_t i : {2, 4}) {
    EXPECT_EQ(hook.errors()[i].gen_code, kGenArgument);
    EXPECT_EQ(hook.errors()[i].operation.text(), "array access");
    EXPECT_EQ(hook.errors()[i].args[0].text(), "x");
  }
  EXPECT_EQ(hook.errors()[3].operation.text(), "array expected");
}

TEST(ErrorHookDeathTest, WithoutAHookOneLineGoesToStderrAndTheExitCodeIs1) {
  // Describe builds subsystem/subcode, the description and then the operation, because no file
  // name is given.
  EXPECT_EXIT(
      {
        SetErrorHook(nullptr);
        RaiseError(BaseError(kGenBound, kSubArrayRead, "Bound error", "array access"));
      },
      testing::ExitedWithCode(1), "BASE/1132 Bound error: array access\n$");
}

TEST(ErrorHookDeathTest, AHookThatRaisesAgainAndAgainEndsInTheRunTimesFatalLine) {
  // Each raise inside the hook adds one nesting level, so the ninth raise finds 8 levels and
  // exits.
  EXPECT_EXIT(
      {
        SetErrorHook([](const Error& error) { return RaiseError(error); });
        RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error", "+"));
      },
      testing::ExitedWithCode(1), "inside the error handler, nested 8 deep");
}

TEST(ErrorHook, ALimitedNestingInsideTheHookIsAllowed) {
  int calls = 0;
  // The first two calls raise again, so three levels are reached, well under the limit of 8.
  ErrorHook previous = SetErrorHook([&calls](const Error& error) {
    ++calls;
    if (calls < 3) RaiseError(error);
    return Value(calls);
  });
  RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error", "+"));
  EXPECT_EQ(calls, 3);
  // After the nesting unwound, a fresh error starts from depth 0 again.
  calls = 0;
  RaiseError(BaseError(kGenArgument, kSubArgumentType, "Argument error", "+"));
  EXPECT_EQ(calls, 3);
  SetErrorHook(std::move(previous));
}

TEST(ErrorHook, AHookThatReplacesItselfRunsToItsEnd) {
  // The hook holds the only owner of `token`: while the hook object lives,
  // the token does.
  auto token = std::make_shared<int>(7);
  std::weak_ptr<int> alive = token;
  bool alive_after_replacing = false;
  ErrorHook previous =
      SetErrorHook([token = std::move(token), &alive, &alive_after_replacing](const Error&) {
        SetErrorHook([](const Error&) { return Value(2); });
        alive_after_replacing = !alive.expired();
        return Value(1);
      });
  // RaiseError holds its own shared copy of the hook, so replacing the hook inside it does not
  // destroy the lambda that is running.
  EXPECT_EQ(RaiseError(Error()).number(), 1);
  EXPECT_TRUE(alive_after_replacing) << "the running hook was destroyed under itself";
  EXPECT_TRUE(alive.expired()) << "the replaced hook is released once it returned";
  // The replacement installed inside the first hook now answers.
  EXPECT_EQ(RaiseError(Error()).number(), 2);
  SetErrorHook(std::move(previous));
}

TEST(ErrorHook, OutOfMemoryRecordIsReady) {
  RecordingHook hook;
  // The record was built at start-up, so raising it needs no allocation.
  RaiseOutOfMemory();
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenMemory);
}

TEST(ErrorHookDeathTest, RunningOutOfMemoryGoesToTheHookAndEndsTheProcessWhenItReturns) {
  // Reinstalls the current hook; SetErrorHook also registers the out-of-memory new-handler.
  SetErrorHook(SetErrorHook(nullptr));
  if (std::get_new_handler() == nullptr) GTEST_SKIP() << "this allocator keeps no new-handler";
  // The new-handler raises through the hook, which prints and returns, and then FatalError ends
  // the process.
  EXPECT_EXIT(
      {
        SetErrorHook([](const Error& error) {
          std::fprintf(stderr, "hook saw %d\n", error.gen_code);
          return Value();
        });
        std::get_new_handler()();
      },
      testing::ExitedWithCode(1), "hook saw 11\n.*fatal: out of memory");
}

}  // namespace
}  // namespace rt
