/*
 * Tests registration, lookup that ignores case, argument counts and the undefined-function error
 * against the shared procedure table, which each test's destructor empties.
 */
#include "runtime/procedures.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

Value CountArgs(Args args) { return Value(args.count()); }
Value First(Args args) { return args[0]; }

class ProceduresTest : public testing::Test {
 protected:
  ~ProceduresTest() override { ClearProcedures(); }
};

TEST_F(ProceduresTest, NamesIgnoreCaseKeepOrderAndTheFirstRegistrationWins) {
  EXPECT_TRUE(RegisterProcedure("MAIN", CountArgs));
  EXPECT_TRUE(RegisterProcedure("QelMix1", First));
  // MAIN already holds this name in another case, so the registration is refused and First stays
  // under QelMix1 only.
  EXPECT_FALSE(RegisterProcedure("main", First));
  EXPECT_EQ(FindProcedure("qelmix1"), &First);
  EXPECT_EQ(FindProcedure("Main"), &CountArgs);
  ASSERT_EQ(ProcedureNames().size(), 2u);
  EXPECT_EQ(ProcedureNames()[0], "MAIN");
  EXPECT_EQ(ProcedureNames()[1], "QelMix1");
}

TEST_F(ProceduresTest, CallsPassTheArgumentCount) {
  RegisterProcedure("COUNT", CountArgs);
  const std::vector<Value> one_empty = {Value()};
  // No arguments count as 0, while one empty value still counts as 1.
  EXPECT_EQ(CallProcedure("count", {}).number(), 0);
  EXPECT_EQ(CallProcedure("count", one_empty).number(), 1);
}

TEST_F(ProceduresTest, AnUnknownNameRaisesTheUndefinedFunctionError) {
  // The hook answers the raised error with 9, which CallProcedure returns.
  RecordingHook hook(Value(9));
  const uint64_t version = ProcedureTableVersion();
  EXPECT_EQ(CallProcedure("NOSUCH", {}).number(), 9);
  ASSERT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenNoFunction);
  EXPECT_EQ(hook.errors()[0].operation.text(), "NOSUCH");
  // Registering a new name changes the version.
  RegisterProcedure("NOSUCH", First);
  EXPECT_NE(ProcedureTableVersion(), version);
}

}  // namespace
}  // namespace rt
