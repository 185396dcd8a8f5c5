/*
 * Tests the cursor moves, and the readers and writer of the current electron, on a store of three
 * electrons A, B and C. Each test checks the cursors, the values and the errors the hook recorded.
 */
#include "framework/store/domain_cursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Three electrons A, B, C in one subshell, loaded; the cursor at 1.
class DomainCursorTest : public StoreTest {
 protected:
  DomainCursorTest() {
    Define("A", "S", "SS", {{"A", 1, "a"}, {"B", 2, "b"}, {"C", 1, "c"}});
    Select("A", "S", "SS");
    // Loading fills the domain with the rows of A, B and C, so the domain has three entries.
    Run("KV_LOADSUBSHELL()");
  }
};

TEST_F(DomainCursorTest, MovesOnThreeEntriesAndOnAnEmptyDomain) {
  // In the first case the third GTNE stays at 3, the number of entries, and the third GTPE stays
  // at 1.
  const struct {
    bool empty;
    int start;
    std::vector<std::string> moves;
    // The cursor expected after each move, one value for each entry of moves.
    std::vector<int> cursors;
  } kCases[] = {
      {false,
       1,
       {"GTFE", "GTNE", "GTNE", "GTNE", "GTPE", "GTPE", "GTPE", "GTLE"},
       {1, 2, 3, 3, 2, 1, 1, 3}},
      {false, 0, {"GTNE"}, {1}},
      {false, 0, {"GTPE", "GTLE", "GTFE"}, {0, 3, 1}},
      {true, 0, {"GTFE", "GTLE", "GTNE", "GTPE"}, {0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    // Each case starts from a fresh domain: three entries, or an empty one after KV_CLOSEDOMAIN.
    Run(c.empty ? "KV_CLOSEDOMAIN()" : "KV_LOADSUBSHELL()");
    // Writes the cursor cell directly, so a case can start at 0 on a full domain.
    Sysmem(sysmem::kDomainCursor) = c.start;
    for (size_t i = 0; i < c.moves.size(); ++i) {
      Run("KV_" + c.moves[i] + "()");
      EXPECT_EQ(Run("KV_ENUM()").number(), c.cursors[i]) << c.moves[i] << " #" << i;
    }
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(DomainCursorTest, TheCurrentElectronIsTheRowTheEntryAtTheCursorNames) {
  Run("KV_GTLE()");
  EXPECT_EQ(Run("KV_EID()").number(), 3);
  EXPECT_EQ(Run("KV_ENAME()").text(), "C");
  EXPECT_EQ(Run("KV_EVALUE()").text(), "c");
  Run("KV_SEVALUE(42)");
  // Only the third row's value changes; the other rows keep a and b.
  EXPECT_EQ(Column(electron_row::kValue), "a,b,42");
  EXPECT_EQ(Run("KV_AEC()").number(), 3);
  EXPECT_TRUE(hook_.errors().empty());
}

// Cursor 0, or an entry 0: nothing is current.
TEST_F(DomainCursorTest, WithNothingCurrentReadersAnswerZeroOrEmptyAndWritesDoNothing) {
  rt::Assign("ZERO", rt::Value::ArrayOf({0}));
  const struct {
    const char* what;
    std::function<void()> setup;
  } kCases[] = {
      {"cursor 0", [] { Sysmem(sysmem::kDomainCursor) = 0; }},
      {"entry 0",
       [] {
         // The domain is then the list {0}, so the cursor stands on an entry 0.
         Run("KV_SETDOMAIN(ZERO)");
         Run("KV_GTFE()");
       }},
  };
  for (const auto& c : kCases) {
    c.setup();
    EXPECT_EQ(Run("KV_EID()").number(), 0) << c.what;
    EXPECT_EQ(Run("KV_ENAME()").text(), "") << c.what;
    EXPECT_EQ(Run("KV_EVALUE()").text(), "") << c.what;
    Run("KV_SEVALUE('x')");
    // The value column is unchanged, so KV_SEVALUE wrote nothing.
    EXPECT_EQ(Column(electron_row::kValue), "a,b,c") << c.what;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// An entry past the end of KV_VARS: the value reads as "", the name and the
// write raise the bound error.
TEST_F(DomainCursorTest, AnEntryPastTheStoreReadsAsEmptyAndRaisesOnNameAndWrite) {
  rt::Assign("FAR", rt::Value::ArrayOf({99}));
  Run("KV_SETDOMAIN(FAR)");
  Run("KV_GTFE()");
  // KV_EID gives the entry itself, although KV_VARS has no row 99.
  EXPECT_EQ(Run("KV_EID()").number(), 99);
  EXPECT_EQ(Run("KV_EVALUE()").text(), "");
  EXPECT_TRUE(hook_.errors().empty());
  Run("KV_ENAME()");
  // The hook records exactly one bound error.
  EXPECT_EQ(OnlyError(), "2/1132");
  hook_.clear();
  Run("KV_SEVALUE('x')");
  EXPECT_EQ(OnlyError(), "2/1132");
  EXPECT_EQ(Column(electron_row::kValue), "a,b,c");
}

// The domain shortened behind the cursor's back: the id list that is also
// the domain loses the current entry.
TEST_F(DomainCursorTest, ACursorPastTheEndOfAShortenedDomainRaisesTheBoundError) {
  const char* const kCalls[] = {"KV_EID()", "KV_ENAME()", "KV_EVALUE()", "KV_SEVALUE('x')",
                                "KV_DAE()"};
  // The setup is repeated for each call, so every call meets a cursor at 2 on a domain of one
  // entry.
  for (const char* call : kCalls) {
    rt::Assign("IDS", rt::Value::ArrayOf({1, 3}));
    Run("KV_SETDOMAIN(IDS)");
    Run("KV_OEL('IDS')");
    Run("KV_GTLE()");
    Run("KV_DEFL()");  // removes entry 3, the current one
    ASSERT_EQ(DomainShown(), "{1}");
    hook_.clear();
    Run(call);
    EXPECT_EQ(OnlyError(), "2/1132") << call;
    // The names, the values and the domain are checked after each call to show that it changed
    // nothing.
    EXPECT_EQ(Names(), "A,B,C") << call;
    EXPECT_EQ(Column(electron_row::kValue), "a,b,c") << call;
    EXPECT_EQ(DomainShown(), "{1}") << call;
  }
}

}  // namespace
}  // namespace kv
