/*
 * Checks that calls by address made while KV_SYSMEM says a poll runs select the user's work area
 * at the saved record, and that nothing moves otherwise. The fixture opens USERS with two records
 * and an empty KV2, leaving KV2 selected. Poll writes the three KV_SYSMEM cells directly.
 */
#include "framework/core/work_area.h"

#include <gtest/gtest.h>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "platform/testing/scratch_folder.h"

namespace kv {
namespace {

// The user's table USERS in one work area and the shared table KV2 in
// another, selected, as the message poll leaves them.
class WorkAreaTest : public FrameworkTest {
 protected:
  WorkAreaTest() {
    KV_NEWSERVER("Server1", "Slave", "000");
    // One character field of width 4, so "BORIS" is stored cut to "BORI", as read back below.
    const std::vector<dbf::testing::FieldSpec> fields = {{"NAME", 'C', 4}};
    engine_.SelectFree();
    EXPECT_TRUE(engine_.OpenShared(
        folder_.Write("USERS.DBF", dbf::testing::TableBytes(fields, {"ANNA", "BORIS"}))));
    users_area_ = engine_.selected();
    engine_.SelectFree();
    EXPECT_TRUE(engine_.OpenShared(folder_.Write("KV2.DBF", dbf::testing::TableBytes(fields, {}))));
    shared_area_ = engine_.selected();
  }
  ~WorkAreaTest() override { engine_.CloseAll(); }

  // Sets the three cells as the run loop would while a poll runs.
  void Poll(bool inside, const rt::Value& alias, const rt::Value& record) {
    Sysmem(sysmem::kInsidePoll) = inside;
    Sysmem(sysmem::kSavedAlias) = alias;
    Sysmem(sysmem::kSavedRecord) = record;
  }

  platform::testing::ScratchFolder folder_;
  dbf::Engine& engine_ = dbf::DefaultEngine();
  int users_area_ = 0;
  int shared_area_ = 0;
};

TEST_F(WorkAreaTest, CallsInsideThePollFindTheUsersWorkArea) {
  Poll(true, "USERS", 2);
  // The name is not registered; the test looks only at the restoring done before the call, and at
  // the empty error list afterwards.
  KV_CALLR("NOT REGISTERED");
  EXPECT_EQ(engine_.selected(), users_area_);
  EXPECT_EQ(engine_.RecordNumber(), 2u);
  EXPECT_EQ(engine_.GetField("NAME").text(), "BORI");

  engine_.Select(shared_area_);
  // A lower-case alias still selects USERS.
  Poll(true, "users", 1);
  KV_GRFUNC("NOT REGISTERED");
  EXPECT_EQ(engine_.selected(), users_area_);
  EXPECT_EQ(engine_.RecordNumber(), 1u);
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(WorkAreaTest, NothingMovesOutsideThePollOrWithoutAnOpenAlias) {
  const struct {
    bool inside;
    const char* alias;
  } kCases[] = {{false, "USERS"}, {true, ""}, {true, " \t"}, {true, "GONE"}};
  for (const auto& c : kCases) {
    engine_.Select(shared_area_);
    Poll(c.inside, c.alias, 2);
    KV_CALLR("NOT REGISTERED");
    EXPECT_EQ(engine_.selected(), shared_area_) << c.alias;
  }
  engine_.Select(users_area_);
  // USERS still at record 1 shows that no case moved its record.
  EXPECT_EQ(engine_.RecordNumber(), 1u);
  EXPECT_TRUE(hook_.errors().empty());
}

// A call outside the poll, then KV_SYSMEM made to say the poll runs in each
// way code can: the next call finds the user's work area.
TEST_F(WorkAreaTest, CallsSeeThePollBegunHoweverKvSysmemChanged) {
  const struct {
    const char* what;
    void (*begin_poll)();
  } kCases[] = {
      {"cell set", [] { Sysmem(sysmem::kInsidePoll) = true; }},
      {"array replaced by a copy",
       [] {
         // A fresh array in the variable moves the watch count, so the cell is looked up again.
         const rt::Value copy = rt::Value::ArrayOf(Var(var::kSysmem).Elements());
         copy.Set(sysmem::kInsidePoll, true);
         Var(var::kSysmem) = copy;
       }},
      {"array grown through a second holder",
       [] {
         // The holder shares the watched array, so appending through it resizes that array and
         // moves the count.
         const rt::Value holder = Var(var::kSysmem);
         for (int n = 0; n < 100; ++n) holder.Append(0);
         holder.Set(sysmem::kInsidePoll, true);
       }},
  };
  for (const auto& c : kCases) {
    Poll(false, "USERS", 2);
    engine_.Select(shared_area_);
    // This first call, outside the poll, finds and keeps the cell, so the next call depends on the
    // change being noticed.
    KV_CALLR("NOT REGISTERED");
    EXPECT_EQ(engine_.selected(), shared_area_) << c.what;
    c.begin_poll();
    KV_CALLR("NOT REGISTERED");
    EXPECT_EQ(engine_.selected(), users_area_) << c.what;
    EXPECT_EQ(engine_.RecordNumber(), 2u) << c.what;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
