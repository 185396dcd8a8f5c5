#include "framework/core/state.h"

#include <gtest/gtest.h>

#include "framework/core/counters.h"
#include "framework/core/layout.h"
#include "framework/core/servers.h"
#include "framework/testing/test_fixture.h"
#include "runtime/compare.h"

namespace kv {
namespace {

using StateTest = FrameworkTest;

bool Same(const rt::Value& a, const rt::Value& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) return a.Len() == 0 && b.Len() == 0;
  return rt::ValuesEqual(a, b, rt::Equality::kExact);
}

TEST_F(StateTest, OnCreatesEveryVariableWithItsInitialValue) {
  const rt::Value list = rt::Value::NewArray();
  const struct {
    const VarName& name;
    rt::Value initial;
  } kCases[] = {
      {var::kVisible, false},
      {var::kServers, list},
      {var::kActiveServer, 0},
      {var::kFlag, 0},
      {var::kFlag2, 0},
      {var::kFlag3, 0},
      {var::kResistances, list},
      {var::kAtoms, list},
      {var::kShells, list},
      {var::kSubshells, list},
      {var::kVars, list},
      {var::kVessels, list},
      {var::kVesselAtoms, list},
      {var::kReactions, list},
      {var::kReactionItems, list},
      {var::kCircuits, list},
      {var::kBranches, list},
      {var::kRes, list},
      {var::kVetos, list},
      {var::kChannels, list},
      {var::kConnections, list},
      {var::kNets, list},
      {var::kVirtualFiles, list},
      {var::kAreas, list},
      {var::kIdle, list},
      {var::kClasses, list},
      {var::kObjects, list},
      {var::kServiceAccessPoints, list},
      {var::kEsRes, list},
      {var::kEsGoal, list},
      {var::kEsStep, list},
  };
  for (const auto& c : kCases) EXPECT_TRUE(Same(Var(c.name), c.initial)) << c.name.text();
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(StateTest, SysmemAndHookListsStartAsDocumented) {
  ASSERT_EQ(Var(var::kSysmem).Len(), 54u);
  const rt::Value list = rt::Value::NewArray();
  const struct {
    int cell;
    rt::Value initial;
  } kCases[] = {
      {sysmem::kActiveAtom, 0},           {sysmem::kElectronDomain, list},
      {sysmem::kDomainCursor, 0},         {sysmem::kVdfName, ""},
      {sysmem::kAreaNumber, 1},           {sysmem::kVdfFields, list},
      {sysmem::kSearchCondition, 0},      {sysmem::kPeerNames, list},
      {sysmem::kSourceServerName, ""},    {sysmem::kServerLevel, 1},
      {sysmem::kSharedFolder, ""},        {sysmem::kSystemEventsOn, false},
      {sysmem::kNewNetType, 0},           {sysmem::kHookResult, true},
      {sysmem::kStartFunction4, ""},      {sysmem::kSavedAlias, ""},
      {sysmem::kSavedRecord, 0},          {sysmem::kSharedTableOpen, false},
      {sysmem::kInsidePoll, false},       {sysmem::kLevel3On, false},
      {sysmem::kLevel3Linked, false},     {sysmem::kVesselAtomNames, list},
      {sysmem::kReactionSubshells, list}, {sysmem::kReactionSubshellCursor, 0},
  };
  for (const auto& c : kCases) EXPECT_TRUE(Same(Sysmem(c.cell), c.initial)) << "cell " << c.cell;
  // Lists are distinct objects: filling one leaves the others empty.
  Sysmem(sysmem::kPeerNames).Append("X");
  EXPECT_EQ(Sysmem(sysmem::kVesselAtomNames).Len(), 0u);

  const rt::Value& hooks = Var(var::kSystemHooks);
  ASSERT_EQ(hooks.Len(), 23u);
  for (size_t event = 1; event <= 23; ++event) EXPECT_TRUE(Same(hooks.At(event), list));
}

TEST_F(StateTest, NewServerAppendsAnActiveRowWithZeroCounters) {
  KV_NEWSERVER("Server1", "Slave", "000");
  ASSERT_EQ(Var(var::kServers).Len(), 1u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 1);
  const rt::Value& row = Var(var::kServers).At(1);
  ASSERT_EQ(row.Len(), 38u);
  EXPECT_EQ(row.At(server_row::kName).text(), "Server1");
  EXPECT_EQ(row.At(server_row::kType).text(), "Slave");
  EXPECT_EQ(row.At(server_row::kEigenvalue).text(), "000");
  EXPECT_EQ(row.At(server_row::kFireDirection).number(), 1);
  EXPECT_TRUE(row.At(server_row::kAcceptedConnections).is_array());
  EXPECT_TRUE(row.At(server_row::kFirstPoll).logical());
  EXPECT_FALSE(row.At(server_row::kShutdown).logical());
  EXPECT_EQ(row.At(server_row::kStartResistance).text(), "");
  for (auto getter : {KV_AC, KV_SC, KV_SSC, KV_EC, KV_VC, KV_RC, KV_CC, KV_BC, KV_RESC, KV_VETOSC,
                      KV_CHC, KV_CONC}) {
    EXPECT_EQ(getter().number(), 0);
  }
  EXPECT_TRUE(hook_.errors().empty());
  EXPECT_EQ(console_.clears(), 0);  // trace off: nothing written
}

TEST_F(StateTest, ServersOfOneNameAreTwoRowsWithTheirOwnCounters) {
  KV_NEWSERVER(" a ", "Slave", "000");
  ActiveServerRow().Set(server_row::kCircuitCounter, 5);
  KV_NEWSERVER(" a ", "Slave", "000");
  EXPECT_EQ(Var(var::kServers).Len(), 2u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);
  EXPECT_EQ(KV_CC().number(), 0);
  EXPECT_EQ(Cell(var::kServers, 2, server_row::kName).text(), " a ");  // stored unchanged
}

TEST_F(StateTest, SecondOnDiscardsServersTablesAndSettings) {
  KV_NEWSERVER("Server1", "Slave", "000");
  Var(var::kResistances).Append(rt::Value::NewArray(3));
  Sysmem(sysmem::kServerLevel) = 2;
  rt::Assign(var::kFlag.text(), 4);
  KV_ON();
  EXPECT_EQ(Var(var::kServers).Len(), 0u);
  EXPECT_EQ(Var(var::kResistances).Len(), 0u);
  EXPECT_EQ(Var(var::kActiveServer).number(), 0);
  EXPECT_EQ(Var(var::kFlag).number(), 0);
  EXPECT_EQ(Sysmem(sysmem::kServerLevel).number(), 1);
}

TEST_F(StateTest, CountersWithoutAServerRaiseTheBoundError) {
  KV_AC();
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
  hook_.clear();
  KV_NEWSERVER("S", "Slave", "000");
  rt::Assign(var::kActiveServer.text(), 2);
  KV_CONC();
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenBound);
}

TEST_F(StateTest, NewServerTraceShowsTheRowAndWaitsForAKey) {
  rt::Assign(var::kVisible.text(), true);
  console_.FeedKey('x');
  KV_NEWSERVER("Server1", "Slave", "000");
  const auto& rows = console_.rows();
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], " Creating New Server...");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], " SERVER NAME                : Server1");
  EXPECT_EQ(rows[5], " SERVER TYPE                : Slave");
  EXPECT_EQ(rows[6], " SERVER EIGENVALUE          : 000");
  EXPECT_EQ(rows[7], " ATOMS NUMBER               :          0");
  EXPECT_EQ(rows[18], " CONNECTIONS NUMBER         :          0");
  rt::ColorPair trace_colors;
  ASSERT_TRUE(rt::ParseColor("BG+/RB", &trace_colors));
  EXPECT_EQ(console_.cleared_colors(), trace_colors);
  EXPECT_EQ(console_.colors(), trace_colors);  // left in force
  EXPECT_EQ(console_.key_waits(), 1);
  EXPECT_EQ(console_.keys_taken(), "x");
}

TEST_F(StateTest, TraceOfANonTextNameRaisesButKeepsTheRow) {
  rt::Assign(var::kVisible.text(), true);
  KV_NEWSERVER(7, "Slave", rt::Value());
  EXPECT_EQ(Var(var::kServers).Len(), 1u);
  ASSERT_EQ(hook_.errors().size(), 2u);
  EXPECT_EQ(hook_.errors().front().gen_code, rt::kGenArgument);
  EXPECT_EQ(console_.rows()[4], " SERVER NAME                : ");
  EXPECT_EQ(console_.rows()[5], " SERVER TYPE                : Slave");
}

TEST_F(StateTest, OnlyAVisibleTrueTurnsTheTraceOn) {
  rt::Assign(var::kVisible.text(), 1);
  KV_NEWSERVER("S", "Slave", "000");
  EXPECT_EQ(console_.clears(), 0);
}

int registrations = 0;

TEST_F(StateTest, LevelTwoRegistersTheNewServerAndLevelOneDoesNot) {
  const LevelTwoRegistrar previous = SetLevelTwoRegistrar([](const rt::Value& row) {
    ++registrations;
    EXPECT_EQ(row.At(server_row::kName).text(), "B");
  });
  registrations = 0;
  KV_NEWSERVER("A", "Slave", "000");
  EXPECT_EQ(registrations, 0);
  Sysmem(sysmem::kServerLevel) = 2;
  KV_NEWSERVER("B", "Slave", "000");
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(Var(var::kActiveServer).number(), 2);
  SetLevelTwoRegistrar(previous);
}

}  // namespace
}  // namespace kv
