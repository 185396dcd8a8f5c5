#include "framework/core/registry_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/core/layout.h"
#include "runtime/testing/test_hook.h"

namespace kv {
namespace {

// Random registries over a small vocabulary, with rows the index cannot key
// mixed in, appended between lookups, changed in place through a second
// holder of the array without telling, and replaced now and then: every
// lookup must give the row, and raise the errors, that the walk from the top
// does.
TEST(RegistryIndexTest, AgreesWithTheWalkOverRandomRegistries) {
  const char* const kAddresses[] = {
      "A", "a", " A", "A ", "\tA", "B", "Circuits\\Main", "circuits\\main ", "", " ", "A()", "b\t"};
  const rt::Value kServers[] = {1, 2, 3, 4, 0, -0.0, "1", rt::Value(), 2.5};
  std::mt19937 random(20261215);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  bool unkeyed = true;  // whether rows the index cannot key come in
  auto random_row = [&]() -> rt::Value {
    switch (unkeyed ? pick(20) : 3) {
      case 0:
        return "not a row";
      case 1:
        return rt::Value::ArrayOf({1, "X()"});
      case 2:
        return rt::Value::ArrayOf({1, "X()", 7});
      default:
        return rt::Value::ArrayOf({kServers[pick(std::size(kServers) - 2)], "X()",
                                   kAddresses[pick(std::size(kAddresses))]});
    }
  };

  for (const auto& [form, with_unkeyed] :
       {std::pair{AddressForm::kUpper, true}, std::pair{AddressForm::kTrimmedUpper, true},
        std::pair{AddressForm::kUpper, false}, std::pair{AddressForm::kTrimmedUpper, false}}) {
    unkeyed = with_unkeyed;
    RegistryIndex index(var::kResistances, form);
    rt::Value table = rt::Value::NewArray();
    rt::Value holder = table;
    rt::Value server = 1;
    const char* address = "A";
    for (int step = 0; step < 3000; ++step) {
      if (pick(50) == 0) table = rt::Value::NewArray();
      if (pick(50) == 0) table = holder;  // an array held elsewhere put back
      if (pick(20) == 0) holder = table;
      for (size_t n = pick(3); n > 0; --n) table.Append(random_row());
      if (holder.Len() > 0 && pick(3) == 0) {
        const size_t number = 1 + pick(holder.Len());
        const rt::Value& row = holder.At(number);
        const bool full_row = row.is_array() && row.Len() >= code_row::kCellCount;
        switch (pick(5)) {
          case 0:
            if (full_row) row.Set(code_row::kAddress, kAddresses[pick(std::size(kAddresses))]);
            break;
          case 1:
            if (full_row) row.MutableAt(code_row::kServer) = kServers[pick(4)];
            break;
          case 2:
            holder.Set(number, random_row());
            break;
          case 3:
            if (row.is_array() && row.Len() > 0) row.Delete(1);
            break;
          case 4:
            if (row.is_array() && row.Len() > 0) holder.Set(number, row.At(row.Len()));
            break;
        }
      }
      // Half the lookups repeat the one before, as the idle list does.
      if (pick(2) == 0) {
        server = kServers[pick(unkeyed ? std::size(kServers) : 4)];
        address = kAddresses[pick(std::size(kAddresses))];
      }
      rt::RecordingHook walk_errors;
      const size_t walked = WalkFind(table, server, address, form);
      rt::RecordingHook index_errors;
      const size_t found = index.Find(table, server, address);
      ASSERT_EQ(found, walked) << "step " << step << " address '" << address << "'";
      ASSERT_EQ(index_errors.errors().size(), walk_errors.errors().size()) << "step " << step;
    }
  }
}

// A row changed in place, told by a framework operation or not, makes the
// index take the table in again.
TEST(RegistryIndexTest, TakesTheTableAgainAfterAChangeInPlace) {
  RegistryIndex index(var::kResistances, AddressForm::kTrimmedUpper);
  const rt::Value table = rt::Value::ArrayOf({rt::Value::ArrayOf({1, "X()", "A"})});
  const rt::Value server = 1;
  EXPECT_EQ(index.Find(table, server, "A"), 1u);
  table.At(1).Set(3, "B");
  NoteChanged(var::kResistances);
  EXPECT_EQ(index.Find(table, server, "A"), 0u);
  EXPECT_EQ(index.Find(table, server, "b "), 1u);

  const rt::Value row = table.At(1);  // the row held by another variable
  row.Set(3, "C");
  EXPECT_EQ(index.Find(table, server, "B"), 0u);
  EXPECT_EQ(index.Find(table, server, "C"), 1u);
  row.Set(1, 2);
  EXPECT_EQ(index.Find(table, server, "C"), 0u);
  table.Set(1, rt::Value::ArrayOf({1, "Y()", "D"}));
  EXPECT_EQ(index.Find(table, server, "D"), 1u);
}

}  // namespace
}  // namespace kv
