/*
 * Checks that the name indexes behind FindObject and FindClass give the same rows as the top-down
 * walk FindNamed. The first test drives a bare NameIndex over random tables for both match rules
 * and also compares error counts. The second drives the real lookups through the framework's verbs
 * across two servers. Both change tables in ways the index is and is not told of, with fixed seeds
 * so a failing step repeats.
 */
#include "framework/objects/class_lookups.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/core/layout.h"
#include "framework/core/name_match.h"
#include "framework/core/rows.h"
#include "framework/core/table_watch.h"
#include "framework/objects/classes.h"
#include "framework/objects/name_index.h"
#include "framework/testing/class_fixture.h"
#include "framework/testing/untold_changes.h"
#include "runtime/testing/test_hook.h"

namespace kv {
namespace {

// Near-duplicates that differ in case, leading or trailing space, tab or newline, emptiness and
// prefixes, so that trimming, upper-casing and prefix rules all decide outcomes.
const char* const kNames[] = {"A", "a", " A",  "A ", "\tA",   "AB",     "ab",     "B",
                              "",  " ", "A B", "b",  "OBJ_1", "obj_1 ", "\nab\t", "Ab "};

// Random tables over a small vocabulary, with rows the index cannot key
// mixed in, appended between lookups, shrunk, changed in place (told, or
// through a row or the table's array telling nothing), put aside and back,
// and replaced now and then: every lookup gives the row, and raises the
// errors, that the walk from the top does.
TEST(NameIndexTest, AgreesWithTheWalkOverRandomTables) {
  // Random rows take only the first three servers and untold changes the first four, so lookups
  // also ask for servers, such as the empty value or 2.5, that no row holds.
  const rt::Value kServers[] = {1, 2, 0, -0.0, "1", rt::Value(), 2.5};
  // Rows are {server, 2, name}, so the server sits in cell 1 and the name in cell 3.
  constexpr int kNameCell = 3;
  std::mt19937 random(20261216);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto name = [&] { return rt::Value(kNames[pick(std::size(kNames))]); };
  // 4 draws in 25 give rows the index cannot key: a value that is no array, a row too short for
  // the name cell, a number as name, and a text server.
  auto random_row = [&]() -> rt::Value {
    switch (pick(25)) {
      case 0:
        return "not a row";
      case 1:
        return rt::Value::ArrayOf({1, 2});
      case 2:
        return rt::Value::ArrayOf({1, 2, 7});
      case 3:
        return rt::Value::ArrayOf({"1", 2, name()});
      default:
        return rt::Value::ArrayOf({kServers[pick(3)], 2, name()});
    }
  };
  // Each index rule is paired with the walk rule it must reproduce; kTrimmedPrefix is the rule
  // FindClass uses.
  const std::pair<NameIndex::Rule, NameRule> kRules[] = {
      {NameIndex::Rule::kTrimmedUpperExact, kExactTrimmedUpper},
      {NameIndex::Rule::kTrimmedPrefix, kPrefixTrimmed}};
  for (const auto& [index_rule, walk_rule] : kRules) {
    NameIndex index(var::kObjects, kNameCell, index_rule);
    rt::Value table = rt::Value::NewArray();
    for (int step = 0; step < 4000; ++step) {
      // Out of 40 draws, 32 append up to two rows, so tables grow; the rest replace the table,
      // shrink it, or change rows, told or untold.
      switch (pick(40)) {
        case 0:
          table = rt::Value::NewArray();
          break;
        case 1:
          if (table.Len() > 0) table.Resize(pick(table.Len()));
          break;
        case 2:
          if (table.Len() > 0) {
            const rt::Value& row = table.At(1 + pick(table.Len()));
            if (row.is_array() && row.Len() >= kNameCell) row.Set(kNameCell, name());
            // This change is told, through NoteChanged on the variable the index was built for.
            NoteChanged(var::kObjects);
          }
          break;
        case 3:
        case 4:
        case 5:
        case 6:
          if (table.Len() > 0) {
            const bool server_cell = pick(2) == 0;
            // Half the time the server cell changes, to one of the first four servers; otherwise
            // the name cell changes.
            testing::ChangeRowUntold(table, 1 + pick(table.Len()), server_cell ? 1 : kNameCell,
                                     server_cell ? kServers[pick(4)] : name(),
                                     pick(testing::kUntoldRowChanges));
          }
          break;
        case 7: {  // the index looks at another table while this one changes
          // The index is shown another table, and then this table is changed through a copy, told
          // to no one, before the next lookup on it.
          const rt::Value aside = table;
          index.Find(rt::Value::NewArray(), 1, name());
          if (aside.Len() > 0) {
            testing::ChangeRowUntold(aside, 1 + pick(aside.Len()), kNameCell, name(),
                                     pick(testing::kUntoldRowChanges));
          }
          break;
        }
        default:
          for (size_t n = pick(3); n > 0; --n) table.Append(random_row());
          break;
      }
      const rt::Value server = kServers[pick(std::size(kServers))];
      // One lookup in 30 asks with a number instead of a text, so the error paths are compared
      // too.
      const rt::Value wanted = pick(30) == 0 ? rt::Value(5) : name();
      rt::RecordingHook walk_errors;
      const size_t walked = FindNamed(table, kNameCell, wanted, walk_rule, Pick::kFirst, &server);
      rt::RecordingHook index_errors;
      const size_t found = index.Find(table, server, wanted);
      // The step number and the name let a failure be replayed under the fixed seed.
      ASSERT_EQ(found, walked) << "step " << step << " name '" << Literal(wanted) << "'";
      ASSERT_EQ(index_errors.errors().size(), walk_errors.errors().size()) << "step " << step;
    }
  }
}

// Objects and classes made and removed through the framework's verbs,
// appended, cut off or changed in place by a second holder of the table, and
// tables put aside and back, in two servers: after each step, every lookup
// is what the walk gives.
TEST_F(ClassTest, LookupsAgreeWithTheWalkOverRandomVerbs) {
  std::mt19937 random(20261217);
  auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  auto name = [&] { return rt::Value(kNames[pick(std::size(kNames))]); };
  auto server = []() -> const rt::Value& { return Var(var::kActiveServer); };
  // Every reset starts from a fresh state with a second server, so rows can belong to either
  // server.
  auto reset = [] {
    Reset();
    Run("KV_NEWSERVER('Server2', 'Slave', '000')");
  };
  reset();
  for (int step = 0; step < 1500; ++step) {
    switch (pick(16)) {
      case 0:
        KV_NCLASS(name(), rt::Value(), "", "");
        break;
      case 1:
      case 2:
      case 3: {
        const rt::Value class_name = name();
        // KV_NOBJECT is called only when the prefix walk finds a class of that name on the active
        // server; one object in three gets the empty value as name.
        if (FindNamed(Var(var::kClasses), class_row::kName, class_name, kPrefixTrimmed,
                      Pick::kFirst, &server()) != 0) {
          KV_NOBJECT(pick(3) == 0 ? rt::Value() : name(), class_name);
        }
        break;
      }
      case 4:
        KV_DELOBJECT(name());
        break;
      case 5:
        if (pick(3) == 0) KV_DELCLASS(name());
        break;
      case 6:
        // Switches the active server between 1 and 2.
        Var(var::kActiveServer) = static_cast<double>(1 + pick(2));
        break;
      case 7: {  // another holder of the array appends
        if (pick(2) == 0) {
          const rt::Value holder = Var(var::kObjects);
          holder.Append(rt::Value::ArrayOf({server(), 99, name(), "A", 1, rt::Value::NewArray()}));
        } else {
          const rt::Value holder = Var(var::kClasses);
          holder.Append(rt::Value::ArrayOf({server(), 99, name(), "", "", ""}));
        }
        break;
      }
      case 8: {  // and cuts rows off
        const rt::Value holder = Var(pick(2) == 0 ? var::kObjects : var::kClasses);
        if (holder.Len() > 0) holder.Resize(pick(holder.Len()));
        break;
      }
      case 9:
        // An object row whose name is the number 7, which the index cannot key by name.
        AppendRow(var::kObjects, {server(), 98, 7, "A", 1, rt::Value::NewArray()});
        break;
      case 10:
        if (pick(30) == 0) reset();
        break;
      case 11:
      case 12:
      case 13: {  // a row changed in place through a second holder, telling nothing
        const bool objects = pick(2) == 0;
        const rt::Value holder = Var(objects ? var::kObjects : var::kClasses);
        if (holder.Len() == 0) break;
        // One change in three hits the server cell, setting server 1 or 2; the rest hit the name
        // cell.
        const size_t cell = pick(3) == 0 ? 1 : objects ? object_row::kName : class_row::kName;
        testing::ChangeRowUntold(holder, 1 + pick(holder.Len()), cell,
                                 cell == 1 ? rt::Value(static_cast<double>(1 + pick(2))) : name(),
                                 pick(testing::kUntoldRowChanges));
        break;
      }
      case 14: {  // a table put aside, looked up, changed and put back
        const VarName& table = pick(2) == 0 ? var::kObjects : var::kClasses;
        const rt::Value aside = Var(table);
        // The lookups run while the variable holds an empty array; then the put-aside rows change
        // untold before the array returns.
        Var(table) = rt::Value::NewArray();
        FindObject(name());
        FindClass(name());
        if (aside.Len() > 0) {
          testing::ChangeRowUntold(aside, 1 + pick(aside.Len()),
                                   &table == &var::kObjects ? object_row::kName : class_row::kName,
                                   name(), pick(testing::kUntoldRowChanges));
        }
        Var(table) = aside;
        break;
      }
      default:
        break;
    }
    // hook_ is cleared before every round of checks.
    hook_.clear();
    for (const char* wanted : kNames) {
      // Each vocabulary name is looked up both ways: objects with the exact trimmed upper-case
      // rule, classes with the trimmed prefix rule, both on the active server.
      ASSERT_EQ(FindObject(wanted), FindNamed(Var(var::kObjects), object_row::kName, wanted,
                                              kExactTrimmedUpper, Pick::kFirst, &server()))
          << "step " << step << " object '" << wanted << "'";
      ASSERT_EQ(FindClass(wanted), FindNamed(Var(var::kClasses), class_row::kName, wanted,
                                             kPrefixTrimmed, Pick::kFirst, &server()))
          << "step " << step << " class '" << wanted << "'";
    }
  }
}

}  // namespace
}  // namespace kv
