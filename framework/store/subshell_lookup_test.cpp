#include "framework/store/subshell_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/testing/test_fixture.h"

namespace kv {
namespace {

// Server 1: atoms DATA2 (id 1) and DATA (id 2), each with shell S and
// subshell SUB (ids 1); server 2: atom DATA (id 1) with shell S (id 1) and
// subshells SUB (id 1) and " sub2" (id 2).
class SubshellLookupTest : public FrameworkTest {
 protected:
  SubshellLookupTest() {
    Add(var::kAtoms, {1, 1, "DATA2"});
    Add(var::kAtoms, {1, 2, "DATA"});
    Add(var::kAtoms, {2, 1, "DATA"});
    Add(var::kShells, {1, 1, 1, "S"});
    Add(var::kShells, {1, 2, 1, "S"});
    Add(var::kShells, {2, 1, 1, "S"});
    Add(var::kSubshells, {1, 1, 1, 1, "SUB"});
    Add(var::kSubshells, {1, 2, 1, 1, "SUB"});
    Add(var::kSubshells, {2, 1, 1, 1, "SUB"});
    Add(var::kSubshells, {2, 1, 1, 2, " sub2"});
  }
  static void Add(const VarName& table, std::vector<rt::Value> row) {
    Var(table).Append(rt::Value::ArrayOf(std::move(row)));
  }
  static std::string Shown(const SubshellIds& ids) {
    auto one = [](const rt::Value& id) {
      return id.is_empty() ? std::string("-") : rt::NumberText(id.number());
    };
    return one(ids.atom) + "/" + one(ids.shell) + "/" + one(ids.subshell);
  }
};

TEST_F(SubshellLookupTest, EachStepTakesTheFirstRowOfItsRule) {
  const rt::Value one = 1;
  const rt::Value two = 2;
  const SubshellRule kExact1{&one, kExactTrimmedUpper, kExactTrimmedUpper, kExactTrimmedUpper,
                             NotFound::kEmpty};
  const SubshellRule kPrefix1{&one, kPrefixUpper, kPrefixUpper, kPrefixUpper, NotFound::kEmpty};
  const SubshellRule kExact2{&two, kExactTrimmedUpper, kExactTrimmedUpper, kExactTrimmedUpper,
                             NotFound::kEmpty};
  const SubshellRule kExactAny{kAnyServer, kExactTrimmedUpper, kExactTrimmedUpper,
                               kExactTrimmedUpper, NotFound::kEmpty};
  const struct {
    const char* atom;
    const char* shell;
    const char* subshell;
    const SubshellRule& rule;
    const char* ids;
  } kCases[] = {
      {" data ", "s", "sub", kExact1, "2/1/1"},
      {"DATA", "S", "SUB", kPrefix1, "1/1/1"},   // DATA2 comes first
      {" DATA", "S", "SUB", kPrefix1, "-/-/-"},  // nothing trimmed
      {"", "", "", kPrefix1, "1/1/1"},           // empty matches the first row
      {"DATA", "S", "SUB", kExact2, "1/1/1"},
      {"DATA", "S", "SUB2", kExact2, "1/1/2"},
      {"DATA", "S", "SUB", kExactAny, "2/1/1"},  // server 1's DATA is first
      {"NONE", "S", "SUB", kExact1, "-/-/-"},
      {"DATA", "NONE", "SUB", kExact1, "2/-/-"},
      {"DATA", "S", "NONE", kExact1, "2/1/-"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Shown(LookUpSubshell(c.atom, c.shell, c.subshell, c.rule)), c.ids)
        << c.atom << "/" << c.shell << "/" << c.subshell;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// A step that finds nothing keeps the id it was given, and the later steps
// go on with it.
TEST_F(SubshellLookupTest, UnderKeepAStepThatFindsNothingLeavesTheIdAsItStood) {
  const SubshellRule kKeep{kAnyServer, kPrefixUpper, kPrefixUpper, kPrefixUpper, NotFound::kKeep};
  SubshellIds ids{2, 7, 9};
  LookUpSubshell("NONE", "S", "SUB", kKeep, &ids);
  EXPECT_EQ(Shown(ids), "2/1/1");
  ids = {5, 7, 9};
  LookUpSubshell("NONE", "S", "NONE", kKeep, &ids);
  EXPECT_EQ(Shown(ids), "5/7/9");
  ids = {5, 7, 9};
  LookUpSubshell("DATA2", "NONE", "SUB", kKeep, &ids);
  EXPECT_EQ(Shown(ids), "1/7/9");

  // A kept id that equals the one of the row found is still told apart.
  StepsFound found;
  ids = {1, 1, 2};
  LookUpSubshell("DATA2", "NONE", "SUB", kKeep, &ids, &found);
  EXPECT_EQ(Shown(ids), "1/1/1");
  EXPECT_TRUE(found.atom);
  EXPECT_FALSE(found.shell);
  EXPECT_TRUE(found.subshell);
  EXPECT_TRUE(hook_.errors().empty());
}

// A name still holding KV_ON's 0 raises the argument error once for the
// step that has to compare it, and not at all when no row reaches it.
TEST_F(SubshellLookupTest, ANameThatIsNotATextRaisesOncePerStepThatComparesIt) {
  const rt::Value one = 1;
  const SubshellRule kExact1{&one, kExactTrimmedUpper, kExactTrimmedUpper, kExactTrimmedUpper,
                             NotFound::kEmpty};
  EXPECT_EQ(Shown(LookUpSubshell(0, 0, 0, kExact1)), "-/-/-");
  EXPECT_EQ(OnlyError(), "1/1100");
  hook_.clear();
  EXPECT_EQ(Shown(LookUpSubshell("DATA", "S", 0, kExact1)), "2/1/-");
  EXPECT_EQ(OnlyError(), "1/1100");
  hook_.clear();
  Var(var::kSubshells) = rt::Value::NewArray();
  EXPECT_EQ(Shown(LookUpSubshell("DATA", "S", 0, kExact1)), "2/1/-");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(SubshellLookupTest, EmptyIdsMatchOnlyEmptyIdsWithoutAnError) {
  const rt::Value electron = rt::Value::ArrayOf({1, 2, rt::Value(), rt::Value(), 1, 1, "X", 0});
  EXPECT_TRUE(InSubshell(electron, {2, rt::Value(), rt::Value()}));
  EXPECT_FALSE(InSubshell(electron, {2, 1, rt::Value()}));
  EXPECT_FALSE(InSubshell(electron, {rt::Value(), rt::Value(), rt::Value()}));
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_FALSE(InSubshell("not a row", {2, 1, 1}));
  EXPECT_EQ(OnlyError(), "1/1100");
}

}  // namespace
}  // namespace kv
