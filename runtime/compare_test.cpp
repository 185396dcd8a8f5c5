/*
 * Checks the equality table under both text modes, the argument error for mismatched types, and
 * trimming, upper-casing and emptiness.
 */
#include "runtime/compare.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

TEST(Compare, EqualityTable) {
  const Value array = Value::NewArray(1);
  const struct {
    Value left, right;
    // Each row gives the expected answer for exact and for prefix text comparison.
    bool exact, prefix;
  } cases[] = {
      {"ABC", "ABC", true, true},
      {"ABC", "AB", false, true},   // begins with
      {"AB", "ABC", false, false},  // a longer right side never matches
      {"ABC", "", false, true},     // an empty right side equals anything
      {"", "", true, true},
      {"abc", "ABC", false, false},  // case counts
      {"ABC ", "ABC", false, true},
      {"ABC", "ABC ", false, false},
      {1, 1.0, true, true},
      {1, 2, false, false},
      {true, true, true, true},
      {true, false, false, false},
      {Date::FromYmd(2026, 1, 1), Date::FromYmd(2026, 1, 1), true, true},
      {Value(), Value(), true, true},
      {Value(), "", false, false},  // empty differs from any other value
      {0, Value(), false, false},
      {array, array, true, true},  // same reference
      {array, Value::NewArray(1), false, false},
  };
  RecordingHook hook;
  for (const auto& c : cases) {
    EXPECT_EQ(ValuesEqual(c.left, c.right, Equality::kExact), c.exact)
        << TypeLetter(c.left.type()) << TypeLetter(c.right.type());
    EXPECT_EQ(ValuesEqual(c.left, c.right, Equality::kPrefix), c.prefix)
        << TypeLetter(c.left.type()) << TypeLetter(c.right.type());
  }
  // No row of the table may reach the error hook, not even the rows with an empty side.
  EXPECT_TRUE(hook.errors().empty());
}

TEST(Compare, DifferentTypesRaiseTheArgumentError) {
  RecordingHook hook(true);
  EXPECT_TRUE(ValuesEqual(1, "1", Equality::kExact));  // the hook's logical answer
  // A number is not a logical answer, so the next comparison gives false.
  hook.set_answer(5);
  EXPECT_FALSE(ValuesEqual(true, 1, Equality::kPrefix));
  // Both mismatched comparisons reached the hook, and the first one carries both values.
  ASSERT_EQ(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[0].gen_code, kGenArgument);
  EXPECT_EQ(hook.errors()[0].args.size(), 2u);
}

TEST(Compare, TrimmedUpperCasedAndEmpty) {
  EXPECT_EQ(Trimmed(" \t\r\nA B \t\r\n  "), "A B \t\r\n");  // trailing tab, CR, LF stay
  EXPECT_EQ(Trimmed("   "), "");
  // The literal is split after \xe1 because A and 1 are hex digits and would otherwise continue
  // the escape.
  EXPECT_EQ(UpperCased("abz{`\xe1"
                       "A1"),
            "ABZ{`\xe1"
            "A1");  // bytes outside a-z unchanged
  EXPECT_EQ(TrimmedUpper("  circuits\\Main "), "CIRCUITS\\MAIN");

  const struct {
    Value value;
    bool empty;
  } cases[] = {
      {Value(), true},
      {"", true},
      {" \t\r\n", true},
      {" x ", false},
      {"\v", false},
      {0, true},
      {0.5, false},
      {false, true},
      {true, false},
      {Value::NewArray(), true},
      {Value::NewArray(1), false},
      {Date(), true},
      {Date::FromYmd(2026, 1, 1), false},
      {Value::NewBlock([](Args) { return Value(); }), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEmpty(c.value), c.empty) << TypeLetter(c.value.type());
}

}  // namespace
}  // namespace rt
