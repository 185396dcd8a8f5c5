#include "framework/store/electron_domain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/core/table_watch.h"
#include "framework/testing/store_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Rows 1 to 4 in subshell OTHER, rows 5 to 7 (E5, E6, E7) in MAIN, row 8 in
// LATER; MAIN selected.
class ElectronDomainTest : public StoreTest {
 protected:
  ElectronDomainTest() { Build(); }
  static void Build() {
    Define("OTHER", "S", "SS", {{"O1", 1, 1}, {"O2", 1, 2}, {"O3", 2, 3}, {"O4", 1, 4}});
    Define("MAIN", "S", "SS", {{"E5", 1, 5}, {"E6", 2, 6}, {"E7", 1, 7}});
    Define(nullptr, nullptr, "LATER", {{"O8", 1, 8}});
    Select("MAIN", "S", "SS");
  }
  static void Rebuild() {
    KV_ON();
    KV_NEWSERVER("Server1", "Slave", "000");
    SetFlags(1, 1, 0);
    Build();
  }
};

TEST_F(ElectronDomainTest, ANewElectronIsTheLastEntryAndCurrentWithoutAVariable) {
  Run("KV_LOADSUBSHELL()");
  Run("KV_CNELE(' n ', 3)");
  EXPECT_EQ(DomainShown(), "{5,6,7,9}");
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(Run("KV_ENAME()").text(), " n ");
  EXPECT_EQ(Run("KV_EVALUE()").text(), "NULL");
  EXPECT_EQ(Shown(Var(var::kVars).At(9)), "{1,2,2,2,9,3, n ,NULL}");
  EXPECT_EQ(Run("KV_EC()").number(), 9);
  EXPECT_EQ(rt::FindVariable(" n "), nullptr);
  EXPECT_TRUE(hook_.errors().empty());
}

// Unlike the definition verbs, KV_CNELE reads no mode flag and shows no
// trace display.
TEST_F(ElectronDomainTest, ANewElectronIsMadeWhateverTheFlagsAndWithoutATrace) {
  rt::Assign(var::kVisible.text(), true);
  SetFlags(4, 4, 4);
  Run("KV_CNELE('N', 1)");
  EXPECT_EQ(Names(), "O1,O2,O3,O4,E5,E6,E7,O8,N");
  EXPECT_EQ(Ids(9), "2/2/2");
  EXPECT_EQ(console_.clears(), 0);
  EXPECT_EQ(console_.rows(), std::vector<std::string>{""});
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ElectronDomainTest, DeletingTheCurrentElectronKeepsTheDomainAligned) {
  Run("KV_LOADSUBSHELL()");
  Run("KV_GTNE()");
  Run("KV_DAE()");
  EXPECT_EQ(Names(), "O1,O2,O3,O4,E5,E7,O8");
  EXPECT_EQ(DomainShown(), "{5,6}");
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Run("KV_ENAME()").text(), "E5");
  Run("KV_GTNE()");
  EXPECT_EQ(Run("KV_ENAME()").text(), "E7");

  // After the first entry goes, nothing is current although entries remain.
  Run("KV_GTFE()");
  Run("KV_DAE()");
  EXPECT_EQ(DomainShown(), "{5}");
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Run("KV_EID()").number(), 0);
  Run("KV_DAE()");  // nothing at cursor 0
  EXPECT_EQ(Names(), "O1,O2,O3,O4,E7,O8");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ElectronDomainTest, DeletingEveryElectronOfTheDomainRemovesExactlyThoseRows) {
  Run("KV_LOADSUBSHELL()");
  Run("KV_DAAE()");
  EXPECT_EQ(Names(), "O1,O2,O3,O4,O8");
  EXPECT_EQ(DomainShown(), "{}");
  EXPECT_EQ(Cursor(), 0);

  // Entries in any order and repeated, 0 and past the store: each row once.
  const rt::Value list = rt::Value::ArrayOf({4, 1, 4, 0, 99});
  rt::Assign("L", list);
  Run("KV_SETDOMAIN(L)");
  Run("KV_DAAE()");
  EXPECT_EQ(Names(), "O2,O3,O8");
  EXPECT_EQ(Shown(list), "{4,1,4,0,99}");
  EXPECT_FALSE(Var(var::kSysmem).At(sysmem::kElectronDomain).SameReference(list));

  // On an empty domain nothing at all changes.
  const rt::Value empty = rt::Value::NewArray();
  rt::Assign("EMPTY", empty);
  Run("KV_SETDOMAIN(EMPTY)");
  Run("KV_DAAE()");
  EXPECT_TRUE(Var(var::kSysmem).At(sysmem::kElectronDomain).SameReference(empty));
  EXPECT_EQ(Names(), "O2,O3,O8");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(ElectronDomainTest, SetDomainSharesTheCallersListWhichLaterOperationsChange) {
  const rt::Value list = rt::Value::ArrayOf({3, 9});
  rt::Assign("L", list);
  Run("KV_SETDOMAIN(L)");
  EXPECT_TRUE(Var(var::kSysmem).At(sysmem::kElectronDomain).SameReference(list));
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Run("KV_AEC()").number(), 2);
  Run("KV_CNELE('N', 1)");
  EXPECT_EQ(Shown(list), "{3,9,9}");
  Run("KV_GTFE()");
  Run("KV_DAE()");  // row 3 goes; the entries above it follow their rows
  EXPECT_EQ(Shown(list), "{8,8}");
  EXPECT_EQ(Names(), "O1,O2,O4,E5,E6,E7,O8,N");

  // Replacing the domain leaves the list as it is.
  Run("KV_LOADSUBSHELL()");
  Run("KV_CLOSEDOMAIN(1)");
  EXPECT_EQ(Shown(list), "{8,8}");
  EXPECT_EQ(DomainShown(), "{}");

  // A domain is a list: anything else is refused and changes nothing.
  Run("KV_SETDOMAIN(L)");
  Run("KV_GTFE()");
  Run("KV_SETDOMAIN(5)");
  EXPECT_EQ(OnlyError(), "1/1100");
  EXPECT_TRUE(Var(var::kSysmem).At(sysmem::kElectronDomain).SameReference(list));
  EXPECT_EQ(Cursor(), 1);
}

// KV_DAE and KV_DAAE against the plain steps of their definition, over
// random stores and domains with repeated, zero and out-of-range entries.
TEST_F(ElectronDomainTest, AgreesWithThePlainStepsOverRandomDomains) {
  std::mt19937 random(20261216);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto names_now = [] {
    std::vector<std::string> names;
    for (const rt::Value& row : Var(var::kVars).Elements()) {
      names.push_back(row.At(electron_row::kName).text());
    }
    return names;
  };
  auto domain_now = [] {
    std::vector<int> domain;
    for (const rt::Value& entry : Domain().Elements()) {
      domain.push_back(static_cast<int>(entry.number()));
    }
    return domain;
  };
  for (int round = 0; round < 500; ++round) {
    const int rows = pick(12);
    std::vector<std::string> names;
    Var(var::kVars) = rt::Value::NewArray();
    for (int r = 1; r <= rows; ++r) {
      names.push_back("E" + std::to_string(r));
      Var(var::kVars).Append(rt::Value::ArrayOf({1, 1, 1, 1, r, 1, names.back(), r}));
    }
    std::vector<int> domain;
    for (int e = pick(10); e > 0; --e) domain.push_back(pick(rows + 3));
    Sysmem(sysmem::kElectronDomain) =
        rt::Value::ArrayOf(std::vector<rt::Value>(domain.begin(), domain.end()));
    int cursor = domain.empty() ? 0 : pick(static_cast<int>(domain.size()) + 1);
    SetCursor(static_cast<size_t>(cursor));

    if (pick(2) == 0) {
      KV_DAAE();
      if (!domain.empty()) {
        std::vector<std::string> kept;
        for (int r = 1; r <= rows; ++r) {
          if (std::find(domain.begin(), domain.end(), r) == domain.end()) {
            kept.push_back(names[r - 1]);
          }
        }
        names = kept;
        domain.clear();
        cursor = 0;
      }
    } else {
      KV_DAE();
      if (cursor > 0) {
        const int row = domain[cursor - 1];
        domain.erase(domain.begin() + cursor - 1);
        if (row >= 1 && row <= rows) {
          names.erase(names.begin() + row - 1);
          for (int& entry : domain) entry -= entry > row ? 1 : 0;
        }
        --cursor;
      }
    }
    EXPECT_EQ(names_now(), names) << "round " << round;
    EXPECT_EQ(domain_now(), domain) << "round " << round;
    EXPECT_EQ(Cursor(), cursor) << "round " << round;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

// Every operation of the working set that adds, removes, renames or moves
// rows of KV_VARS, or writes their values, tells the table's watchers.
TEST_F(ElectronDomainTest, EveryChangeToTheStoreIsToldToItsWatchers) {
  using Change = TableWatch::Change;
  rt::Assign("X", 1);
  const struct {
    const char* call;
    Change change;
  } kCases[] = {
      {"KV_CNELE('N', 2)", Change::kAppended},
      {"KV_PUSH(1)", Change::kAppended},  // its value is part of the new row
      {"KV_COPYTA('OTHER', 'S', 'SS')", Change::kAppended},
      {"KV_ACOPYTA('MAIN', 'S', 'SS', 'OTHER', 'S', 'SS')", Change::kAppended},
      {"KV_SEVALUE(1)", Change::kOther},
      {"KV_UPLOADSUBSHELL()", Change::kOther},
      {"KV_DAE()", Change::kOther},
      {"KV_DAAE()", Change::kOther},
      {"KV_ADDMARK('M_', 'MAIN', 'S', 'SS')", Change::kOther},
      {"KV_MOVETA('OTHER', 'S', 'SS')", Change::kOther},
      {"KV_AMOVETA('MAIN', 'S', 'SS', 'OTHER', 'S', 'SS')", Change::kOther},
      {"KV_LOADSUBSHELL()", Change::kNone},
      {"KV_GTNE()", Change::kNone},
  };
  for (const auto& c : kCases) {
    Rebuild();
    Run("KV_LOADSUBSHELL()");
    rt::Assign("E5", 1);
    rt::Assign("E7", 1);
    TableWatch watch(var::kVars);
    watch.Seen(Var(var::kVars));
    Run(c.call);
    EXPECT_EQ(watch.Check(Var(var::kVars)), c.change) << c.call;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
