#include "framework/store/id_lists.h"

#include <gtest/gtest.h>

#include "framework/core/layout.h"
#include "framework/testing/store_fixture.h"
#include "runtime/variables.h"

namespace kv {
namespace {

// Electrons A, B, C loaded, and the program's list IDS, also held by COPY.
class IdListsTest : public StoreTest {
 protected:
  IdListsTest() {
    Define("A", "S", "SS", {{"A", 1, "a"}, {"B", 1, "b"}, {"C", 1, "c"}});
    Select("A", "S", "SS");
    Run("KV_LOADSUBSHELL()");
    rt::Assign("IDS", list_);
    rt::Assign("COPY", list_);
  }
  const rt::Value list_ = rt::Value::NewArray();
};

TEST_F(IdListsTest, EntriesAreAppendedAndRemovedInTheListTheVariableHolds) {
  Run("KV_OEL('IDS')");
  EXPECT_EQ(Shown(Sysmem(sysmem::kIdListName)), "IDS");
  Run("KV_AETL()");  // A, row 1
  Run("KV_GTNE()");
  Run("KV_AETL()");  // B
  Run("KV_AETL()");  // B again
  Run("KV_GTNE()");
  Run("KV_AETL()");  // C
  Run("KV_GTFE()");
  Run("KV_AETL()");  // A again
  EXPECT_EQ(Shown(rt::Variable("COPY")), "{1,2,2,3,1}");

  Run("KV_GTNE()");
  Run("KV_DEFL()");  // both entries of B, adjacent
  EXPECT_EQ(Shown(list_), "{1,3,1}");
  Run("KV_GTFE()");
  Run("KV_DEFL()");
  EXPECT_EQ(Shown(list_), "{3}");
  Run("KV_DEFL()");  // not in the list
  EXPECT_EQ(Shown(list_), "{3}");

  // Without a current electron the index is 0.
  Sysmem(sysmem::kDomainCursor) = 0;
  Run("KV_AETL()");
  EXPECT_EQ(Shown(list_), "{3,0}");
  EXPECT_TRUE(hook_.errors().empty());

  Run("KV_CEL('ignored')");
  EXPECT_EQ(Shown(Sysmem(sysmem::kIdListName)), "0");
}

TEST_F(IdListsTest, AListThatIsNotOpenRaisesAndNothingChanges) {
  rt::Assign("NUMBER", 5);
  const struct {
    const char* open;
    const char* error;
  } kCases[] = {
      {"KV_CEL()", "1/1099"},            // no list open: cell 6 holds 0
      {"KV_OEL('MISSING')", "14/1003"},  // no such variable
      {"KV_OEL('NUMBER')", "1/1100"},    // not a list
  };
  for (const auto& c : kCases) {
    for (const char* call : {"KV_AETL()", "KV_DEFL()"}) {
      Run(c.open);
      hook_.clear();
      Run(call);
      EXPECT_EQ(OnlyError(), c.error) << c.open << " " << call;
      EXPECT_EQ(rt::Variable("NUMBER").number(), 5);
    }
  }
  EXPECT_EQ(Shown(list_), "{}");
}

}  // namespace
}  // namespace kv
