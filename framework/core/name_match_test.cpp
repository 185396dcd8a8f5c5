/*
 * Tests NameMatches case by case and FindNamed over small tables, with a RecordingHook catching
 * any error raised. One table pairs stored and wanted values with a rule and its expected answer;
 * the other tests check the argument error on number cells and the first, last and server choices.
 */
#include "framework/core/name_match.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_hook.h"

namespace kv {
namespace {

TEST(NameMatchTest, EachRuleAsItsLookupsUseIt) {
  const struct {
    rt::Value stored;
    rt::Value wanted;
    NameRule rule;
    bool matches;
  } kCases[] = {
      {" main ", "MAIN", kExactTrimmedUpper, true},
      {"main\t", "MAIN", kExactTrimmedUpper, false},  // trailing tabs stay
      {"\tmain", "MAIN", kExactTrimmedUpper, true},
      {"MAINX", "MAIN", kExactTrimmedUpper, false},
      {"MAINX", " main", kPrefixTrimmedUpper, true},
      {" MAIN", "MAIN", kPrefixUpper, false},  // nothing trimmed
      {"DATA2", "data", kPrefixUpper, true},
      {"DAT", "DATA", kPrefixUpper, false},  // wanted longer than stored
      {"anything", "", kPrefixUpper, true},
      {"", "", kExactUpper, true},
      {"Vsl3", "VSL", kPrefixTrimmed, false},  // letter case counts
      {" VSL3 ", "VSL ", kPrefixTrimmed, true},
      {"KV1", "KV", kPrefixAsStored, true},
      {7, 7, kExactAsStored, true},
      {rt::Value(), rt::Value(), kExactAsStored, true},
      {rt::Value(), 0, kExactAsStored, false},
  };
  for (const auto& c : kCases) {
    // A fresh hook for each case, so one case's errors are not counted against the next.
    rt::RecordingHook hook;
    EXPECT_EQ(NameMatches(c.stored, c.wanted, c.rule), c.matches)
        << "'" << (c.stored.is_text() ? c.stored.text() : "?") << "' against '"
        << (c.wanted.is_text() ? c.wanted.text() : "?") << "'";
    // Every case compares texts or uses kAsStored, so none should raise.
    EXPECT_TRUE(hook.errors().empty());
  }
}

// A name cell still holding KV_ON's 0 raises the argument error at each
// comparison that upper-cases it, and matches nothing.
TEST(NameMatchTest, ANumberWhereATextIsUpperCasedRaisesTheArgumentError) {
  rt::RecordingHook hook;
  const rt::Value rows =
      rt::Value::ArrayOf({rt::Value::ArrayOf({1, 0}), rt::Value::ArrayOf({1, 0})});
  // Both name cells hold 0, so each is upper-cased, raises once and fails the match, giving 0.
  EXPECT_EQ(FindNamed(rows, 2, "A", kPrefixUpper, Pick::kFirst, kAnyServer), 0u);
  // Two errors, one per row; the wanted "A" is already a text and raises none.
  ASSERT_EQ(hook.errors().size(), 2u);
  EXPECT_EQ(hook.errors()[0].gen_code, rt::kGenArgument);
}

TEST(NameMatchTest, FirstOrLastRowOfOneServerOrOfAll) {
  const rt::Value rows = rt::Value::ArrayOf({
      rt::Value::ArrayOf({1, "VA"}),
      rt::Value::ArrayOf({2, "VAB"}),
      rt::Value::ArrayOf({1, "VABC"}),
      rt::Value::ArrayOf({2, "X"}),
  });
  const rt::Value server1 = 1;
  const rt::Value server2 = 2;
  // Server 1 owns rows 1 and 3, both starting with VA: first is 1, last is 3.
  EXPECT_EQ(FindNamed(rows, 2, "VA", kPrefixUpper, Pick::kFirst, &server1), 1u);
  EXPECT_EQ(FindNamed(rows, 2, "VA", kPrefixUpper, Pick::kLast, &server1), 3u);
  // Server 2 has rows 2 (VAB) and 4 (X); only row 2 matches.
  EXPECT_EQ(FindNamed(rows, 2, "VA", kPrefixUpper, Pick::kLast, &server2), 2u);
  EXPECT_EQ(FindNamed(rows, 2, "VAB", kPrefixUpper, Pick::kFirst, kAnyServer), 2u);
  // An empty wanted name matches every row, so the last is row 4.
  EXPECT_EQ(FindNamed(rows, 2, "", kPrefixUpper, Pick::kLast, kAnyServer), 4u);
  EXPECT_EQ(FindNamed(rows, 2, "Y", kPrefixUpper, Pick::kFirst, kAnyServer), 0u);
}

}  // namespace
}  // namespace kv
