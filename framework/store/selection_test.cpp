/*
 * Checks that KV_SELECT keeps the name exactly as given, spaces included, for kinds 1 to 3, stores
 * nothing for other kinds, and raises a compare error for a text kind.
 */
#include "framework/store/selection.h"

#include <gtest/gtest.h>

#include "framework/core/layout.h"
#include "framework/testing/test_fixture.h"

namespace kv {
namespace {

using SelectionTest = FrameworkTest;

TEST_F(SelectionTest, EachKindStoresItsNameAsGivenAndOtherKindsNothing) {
  // Before any KV_SELECT, the name read back is still the number 0.
  EXPECT_EQ(Run("KV_GAAN()").number(), 0);
  Run("KV_SELECT(1, ' main ')");
  Run("KV_SELECT(2, 'Shell')");
  Run("KV_SELECT(3, 'sub')");
  Run("KV_SELECT(4, 'none')");
  Run("KV_SELECT(0, 'none')");
  EXPECT_EQ(Run("KV_GAAN()").text(), " main ");
  EXPECT_EQ(Run("KV_GASN()").text(), "Shell");
  EXPECT_EQ(Run("KV_GASSN()").text(), "sub");
  EXPECT_EQ(Var(var::kSysmem).At(sysmem::kDomainCursor).number(), 0);
  EXPECT_TRUE(hook_.errors().empty());

  // Compared with each kind in turn, as a case statement would.
  Run("KV_SELECT('1', 'x')");
  // The kind '1' is a text, so comparing it with each numeric kind raises the error, and the
  // earlier name stays.
  ASSERT_FALSE(hook_.errors().empty());
  EXPECT_EQ(hook_.errors().front().sub_code.number(), rt::kSubCompareTypes);
  EXPECT_EQ(Run("KV_GAAN()").text(), " main ");
}

}  // namespace
}  // namespace kv
