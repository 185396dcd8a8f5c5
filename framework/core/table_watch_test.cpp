#include "framework/core/table_watch.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"

namespace kv {
namespace {

using Change = TableWatch::Change;

TEST(TableWatchTest, SeesAppendsChangesAndAnotherArray) {
  rt::Value rows = rt::Value::ArrayOf({1, 2});
  TableWatch watch(var::kVars);
  EXPECT_EQ(watch.Check(rows), Change::kOther);  // never seen
  watch.Seen(rows);
  EXPECT_EQ(watch.Check(rows), Change::kNone);

  rows.Append(3);  // straight onto the array, as generated code may
  EXPECT_EQ(watch.Check(rows), Change::kAppended);
  NoteAppended(var::kVars);
  EXPECT_EQ(watch.Check(rows), Change::kAppended);
  watch.Seen(rows);
  EXPECT_EQ(watch.rows_seen(), 3u);

  // A cell changed in place keeps identity and length: only the count shows it.
  rows.Set(2, 20);
  NoteChanged(var::kVars);
  EXPECT_EQ(watch.Check(rows), Change::kOther);
  watch.Seen(rows);

  // A removal and an append leave the length as it was.
  rows.Delete(1);
  NoteChanged(var::kVars);
  rows.Append(4);
  NoteAppended(var::kVars);
  EXPECT_EQ(watch.Check(rows), Change::kOther);
  watch.Seen(rows);

  // Another table's changes are not this one's.
  NoteChanged(var::kAtoms);
  EXPECT_EQ(watch.Check(rows), Change::kNone);

  // An array of the same length in its place.
  EXPECT_EQ(watch.Check(rt::Value::ArrayOf({1, 20, 3})), Change::kOther);
  EXPECT_EQ(watch.Check(rt::Value(3)), Change::kOther);

  rows.Delete(1);
  EXPECT_EQ(watch.Check(rows), Change::kOther);  // shorter
}

using TableWatchAcrossFilesTest = FrameworkTest;

// A change noted by the framework's own files is counted where it is asked.
TEST_F(TableWatchAcrossFilesTest, AppendNotedByTheFrameworkIsCountedHere) {
  const uint64_t appends = CountsOf(var::kServers).appends;
  KV_NEWSERVER("Server1", "Slave", "000");
  EXPECT_EQ(CountsOf(var::kServers).appends, appends + 1);
}

// A table is known by its one name: no other name can be made from a text or
// copied from it, so that no second name counts the table's changes apart.
static_assert(!std::is_constructible_v<VarName, const char (&)[8]>);
static_assert(!std::is_constructible_v<VarName, const char*>);
static_assert(!std::is_copy_constructible_v<VarName>);

TEST(TableWatchTest, ANameReadsAsTheVariableItNames) {
  EXPECT_STREQ(var::kVars.text(), "KV_VARS");
  EXPECT_STREQ(var::kConnections.text(), "KV_CONNECTIONS");
}

}  // namespace
}  // namespace kv
