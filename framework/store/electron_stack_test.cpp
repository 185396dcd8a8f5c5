/*
 * Tests the stack and queue over the electron domain. The fixture defines atom A, shell S and
 * subshell SS with no electrons and selects them. The first test pushes two values and takes them
 * back by pop or by front, then checks the order of the results, the cursor after the first take,
 * and that the store and domain end empty. The second test checks pops of loaded electrons, and
 * that a pushed block comes back after a close and reload without becoming a named variable.
 */
#include "framework/store/electron_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

class ElectronStackTest : public StoreTest {
 protected:
  ElectronStackTest() {
    Define("A", "S", "SS", {});
    Select("A", "S", "SS");
  }
};

TEST_F(ElectronStackTest, PopTakesTheLastPushedAndFrontTheFirst) {
  const struct {
    const char* take;
    const char* results;
    double cursor_after_first;
  } kCases[] = {
      {"KV_POP()", "2,1,", 1},    // on the new last entry
      {"KV_FRONT()", "1,2,", 0},  // at 0, although an entry remains
  };
  // Both cases run on one fixture, which works because the first case leaves the store empty.
  for (const auto& c : kCases) {
    Run("KV_PUSH(1)");
    Run("KV_PUSH(2)");
    EXPECT_EQ(Names(), "ANY_NAME,ANY_NAME");
    EXPECT_EQ(Column(electron_row::kType), "2,2");
    std::string results;
    // Three takes from two entries: the third finds an empty domain and returns "", so each
    // expected string ends with an empty field after its last comma.
    for (int i = 0; i < 3; ++i) {
      const rt::Value result = Run(c.take);
      results += Shown(result) + (i < 2 ? "," : "");
      if (i == 0) {
        EXPECT_EQ(Cursor(), c.cursor_after_first) << c.take;
      }
    }
    EXPECT_EQ(results, c.results) << c.take;
    EXPECT_EQ(Names(), "") << c.take;
    EXPECT_EQ(DomainShown(), "{}") << c.take;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ElectronStackTest, TheStackIsTheDomainAndPushedElectronsStayInTheSubshell) {
  AddElectrons({{"X", 1, "x"}, {"Y", 1, "y"}});
  Run("KV_LOADSUBSHELL()");
  EXPECT_EQ(Run("KV_POP()").text(), "y");
  EXPECT_EQ(Names(), "X");

  const rt::Value list = rt::Value::NewArray();
  rt::Assign("L", list);
  Run("KV_PUSH(L)");
  EXPECT_EQ(Names(), "X,ANY_NAME");
  Run("KV_CLOSEDOMAIN()");
  Run("KV_LOADSUBSHELL()");  // brings the pushed block back, without a variable
  // Row 1 is X and row 2 is the pushed block; Y was deleted by the pop.
  EXPECT_EQ(DomainShown(), "{1,2}");
  EXPECT_EQ(rt::FindVariable("ANY_NAME"), nullptr);
  Run("KV_GTLE()");
  // SameReference shows the pushed array is the one stored in the row.
  EXPECT_TRUE(Run("KV_EVALUE()").SameReference(list));
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
