#include "framework/store/marks_and_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Server 1: atom A, shell SHELL1, subshell SS (ids 1/1/1) with rows 1 " A "
// (variable), 2 D (data block), 3 B (variable, a list), and the empty
// subshell T/T/T (2/2/2). Server 2: A/SHELL1/SS, again ids 1/1/1, with row
// 4 C (variable). Server 1 active, A/SHELL1/SS selected and loaded.
class MarksAndCopiesTest : public StoreTest {
 protected:
  MarksAndCopiesTest() { Build(); }
  void Build() {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Define("A", "SHELL1", "SS", {{" A ", 1, "a"}, {"D", 2, "d"}, {"B", 1, list_}});
    Define("T", "T", "T", {});
    KV_NEWSERVER("Server2", "Slave", "000");
    Define("A", "SHELL1", "SS", {{"C", 1, "c"}});
    rt::Assign("KV_AS", 1);
    Select("A", "SHELL1", "SS");
    Run("KV_LOADSUBSHELL()");
  }
  // Rows `first` to `last` (or the end): "server:atom/shell/subshell:name:electron id".
  static std::string Rows(size_t first = 1, size_t last = SIZE_MAX) {
    std::string rows;
    for (size_t row = first; row <= std::min(last, Var(var::kVars).Len()); ++row) {
      if (!rows.empty()) rows += ",";
      rows += Shown(Cell(var::kVars, row, electron_row::kServer)) + ":" + Ids(row) + ":" +
              Shown(Cell(var::kVars, row, electron_row::kName)) + ":" +
              Shown(Cell(var::kVars, row, electron_row::kElectronId));
    }
    return rows;
  }
  const rt::Value list_ = rt::Value::NewArray();
};

TEST_F(MarksAndCopiesTest, AMarkGoesBeforeTheNamesOfTheSubshellsVariablesOfEveryServer) {
  Run("KV_ADDMARK(' X_', 'a ', 'SH', ' ss')");
  EXPECT_EQ(Names(), "X_A,D,X_B,X_C");
  EXPECT_EQ(DomainShown(), "{1,2,3}");
  EXPECT_EQ(rt::FindVariable("X_B"), nullptr);  // variables keep their old names
  EXPECT_TRUE(rt::Variable("B").SameReference(list_));

  Run("KV_ADDMARK('Y_', 'A', 'SHELL1', 'S')");  // the subshell name is matched exactly
  EXPECT_EQ(Names(), "X_A,D,X_B,X_C");
  EXPECT_TRUE(hook_.errors().empty());

  Run("KV_ADDMARK(5, 'A', 'SHELL1', 'SS')");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_EQ(Names(), "X_A,D,X_B,X_C");
}

// The mark's atom and subshell are matched exactly and its shell by prefix,
// and neither a mark nor a copy looks at the server: server 2's subshell
// U/U/U (ids 2/2/2, which are also server 1's T/T/T) is found while server 1
// is active.
TEST_F(MarksAndCopiesTest, LookupsTakeTheFirstMatchOfAnyServerByTheirOwnRules) {
  const char* const kStore = "1:1/1/1: A :1,1:1/1/1:D:2,1:1/1/1:B:3,2:1/1/1:C:1,2:2/2/2:UV:2";
  const struct {
    const char* call;
    std::string rows;  // KV_VARS after the call
  } kCases[] = {
      {"KV_ADDMARK('Y_', '', 'SHELL1', 'SS')", kStore},
      {"KV_ADDMARK('Y_', 'A', 'SHELL1', '')", kStore},
      {"KV_ADDMARK('Y_', 'A', '', 'SS')",
       "1:1/1/1:Y_A:1,1:1/1/1:D:2,1:1/1/1:Y_B:3,2:1/1/1:Y_C:1,2:2/2/2:UV:2"},
      {"KV_ADDMARK('Y_', ' u', 'u ', 'U')",
       "1:1/1/1: A :1,1:1/1/1:D:2,1:1/1/1:B:3,2:1/1/1:C:1,2:2/2/2:Y_UV:2"},
      {"KV_COPYTA('U', 'U', 'U')", std::string(kStore) + ",1:2/2/2: A :4,1:2/2/2:B:5,2:2/2/2:C:6"},
      {"KV_ACOPYTA('U', 'U', 'U', 'A', 'SHELL1', 'SS')", std::string(kStore) + ",2:1/1/1:UV:4"},
  };
  for (const auto& c : kCases) {
    Build();
    rt::Assign("KV_AS", 2);
    Define("U", "U", "U", {{"UV", 1, "u"}});
    rt::Assign("KV_AS", 1);
    Run(c.call);
    EXPECT_EQ(Rows(), c.rows) << c.call;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(MarksAndCopiesTest, CopiesTakeTheVariablesPresentAtTheStartIntoTheTarget) {
  const char* const kStore = "1:1/1/1: A :1,1:1/1/1:D:2,1:1/1/1:B:3,2:1/1/1:C:1";
  EXPECT_EQ(Rows(), kStore);
  const struct {
    const char* call;
    const char* copies;
  } kCases[] = {
      // Into itself: each once, new ids from the active server, servers kept.
      {"KV_COPYTA('A', 'SHELL1', 'SS')", "1:1/1/1: A :4,1:1/1/1:B:5,2:1/1/1:C:6"},
      {"KV_COPYTA('t', 't', 't')", "1:2/2/2: A :4,1:2/2/2:B:5,2:2/2/2:C:6"},
      {"KV_COPYTA('A', 'NOPE', 'SS')", "1:1/NIL/NIL: A :4,1:1/NIL/NIL:B:5,2:1/NIL/NIL:C:6"},
      {"KV_COPYTA('NOPE', 'SHELL1', 'SS')",
       "1:NIL/NIL/NIL: A :4,1:NIL/NIL/NIL:B:5,2:NIL/NIL/NIL:C:6"},
      // By the upper-cased prefix, nothing trimmed.
      {"KV_ACOPYTA('a', 'shell', 's', 'T', 'T', 'T')", "1:2/2/2: A :4,1:2/2/2:B:5,2:2/2/2:C:6"},
      {"KV_ACOPYTA(' A', 'SHELL1', 'SS', 'T', 'T', 'T')", ""},
      {"KV_ACOPYTA('T', 'T', 'T', 'A', 'SHELL1', 'SS')", ""},
  };
  for (const auto& c : kCases) {
    Build();
    Run(c.call);
    EXPECT_EQ(Rows(5), c.copies) << c.call;
    EXPECT_EQ(Rows(1, 4), kStore) << c.call;
    EXPECT_EQ(DomainShown(), "{1,2,3}") << c.call;
  }
  EXPECT_TRUE(hook_.errors().empty());
  Build();
  Run("KV_COPYTA('T', 'T', 'T')");
  EXPECT_TRUE(Cell(var::kVars, 6, electron_row::kValue).SameReference(list_));
  EXPECT_EQ(Run("KV_EC()").number(), 6);
}

TEST_F(MarksAndCopiesTest, MovesChangeOnlyTheParentIdsAndEmptyIdsFindEachOther) {
  const std::string before = Rows();
  Run("KV_MOVETA('T', 'T', 'T')");
  EXPECT_EQ(Rows(), "1:2/2/2: A :1,1:1/1/1:D:2,1:2/2/2:B:3,2:2/2/2:C:1");
  EXPECT_EQ(DomainShown(), "{1,2,3}");

  Run("KV_AMOVETA('T', 'T', 'T', 'A', 'NOPE', 'X')");
  EXPECT_EQ(Rows(), "1:1/NIL/NIL: A :1,1:1/1/1:D:2,1:1/NIL/NIL:B:3,2:1/NIL/NIL:C:1");
  // A lookup that ends the same way selects exactly those electrons.
  Run("KV_AMOVETA('A', 'NOPE', 'Y', 'A', 'SHELL1', 'SS')");
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
