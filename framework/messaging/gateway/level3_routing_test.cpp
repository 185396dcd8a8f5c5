// The level-3 routing in the four sends on level 2: which requests the
// client takes, what it hands the queue instead, and cells 43 and 44.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/layout.h"
#include "framework/testing/level3_fixture.h"

namespace kv {
namespace {

// The CONNECT sequence of the client to the gateway with B's access point,
// carrying connection id `id`.
std::vector<std::string> ConnectThroughB(const std::string& id) {
  return {"1 S>TCPIP #" + id, "3 S>TCPIP '10.0.0.2' #" + id, "3 S>TCPIP '7002' #" + id,
          "2 S>TCPIP 'CONNECT' #" + id};
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST_F(Level3Test, TheSendsTakeTheClientOrTheQueueByCells43And44AndTheAccessPoints) {
  constexpr char kPointOfB[] = "KV_DSAP('B', '10.0.0.2', '7002')";
  const struct {
    const char* name;
    std::vector<std::string> setup;  // after StartClient; its records are not compared
    bool client_off;                 // then cell 43 := false
    std::vector<std::string> steps;
    std::vector<std::string> records;
    bool linked;  // cell 44 afterwards
  } kCases[] = {
      // Only B has an access point: A is tried first and gets nothing, nor does B.
      {"connect through B", {kPointOfB}, false, {"KV_CCONNECT()"}, ConnectThroughB("1"), true},
      {"connect, no access point", {}, false, {"KV_CCONNECT()"}, {"1 S>A #1", "1 S>B #2"}, false},
      // Linked: no access point is looked up, A's included; the address loaded last goes.
      {"connect again while linked",
       {kPointOfB, "KV_CCONNECT()", "KV_SCC('AB', 'AB', 'AB', 'AB')",
        "KV_DSAP('A', '10.0.0.1', '7001')"},
       false,
       {"KV_CCONNECT()"},
       ConnectThroughB("5"),
       true},
      {"data while linked",
       {kPointOfB, "KV_CCONNECT()"},
       false,
       {"KV_CSD('hello')"},
       {"3 S>TCPIP 'hello' #1", "2 S>TCPIP 'SENDDATA' #1"},
       true},
      {"veto while linked",
       {kPointOfB, "KV_CCONNECT()"},
       false,
       {"KV_CSV('GO')"},
       {"3 S>TCPIP 'GO' #1", "2 S>TCPIP 'SENDVETO' #1"},
       true},
      // Not linked: SENDDATA and SENDVETO write to the current targets.
      {"data through B while not linked",
       {"KV_CCONNECT()", kPointOfB},
       false,
       {"KV_CSD('hello')"},
       {"3 S>A 'hello' #2", "3 S>B 'hello' #2", "2 S>A 'SENDDATA' #2", "2 S>B 'SENDDATA' #2"},
       false},
      {"veto through B while not linked",
       {"KV_CCONNECT()", kPointOfB},
       false,
       {"KV_CSV('GO')"},
       {"3 S>A 'GO' #2", "3 S>B 'GO' #2", "2 S>A 'SENDVETO' #2", "2 S>B 'SENDVETO' #2"},
       false},
      {"data and veto, no access point",
       {"KV_CCONNECT()"},
       false,
       {"KV_CSD('hello')", "KV_CSV('GO')"},
       {"3 S>A 'hello' #2", "3 S>B 'hello' #2", "2 S>A 'GO' #2", "2 S>B 'GO' #2"},
       false},
      // The peer list stays {"TCPIP"}, which has no access point: the queue.
      {"disconnect while linked, then data",
       {kPointOfB, "KV_CCONNECT()"},
       false,
       {"KV_CDISCONNECT()", "KV_CSD('x')"},
       {"2 S>TCPIP 'CLOSE' #1", "4 S>TCPIP #1", "3 S>TCPIP 'x' #1"},
       false},
      {"connect after a disconnect looks up the access points again",
       {kPointOfB, "KV_CCONNECT()", "KV_CDISCONNECT()", "KV_SCC('AB', 'AB', 'AB', 'AB')"},
       false,
       {"KV_CCONNECT()"},
       ConnectThroughB("7"),
       true},
      // CLOSE does not select MYCON: its own disconnect takes the queue, once.
      {"disconnect through B while not linked",
       {"KV_CCONNECT()", kPointOfB},
       false,
       {"KV_CDISCONNECT()"},
       {"2 S>A 'CLOSE' #2", "2 S>B 'CLOSE' #2", "4 S>A #2", "4 S>B #2"},
       false},
      // The client's own sends never come back to it, whatever access points say.
      {"an access point for the gateway itself",
       {"KV_DSAP('tcpip', '10.9.9.9', '9')", kPointOfB},
       false,
       {"KV_CCONNECT()", "KV_CSD('hello')", "KV_CDISCONNECT()"},
       Joined(ConnectThroughB("1"), {"3 S>TCPIP 'hello' #1", "2 S>TCPIP 'SENDDATA' #1",
                                     "2 S>TCPIP 'CLOSE' #1", "4 S>TCPIP #1"}),
       false},
      {"client off, not linked: every send takes the queue",
       {kPointOfB},
       true,
       {"KV_CCONNECT()", "KV_CSD('x')", "KV_CSV('GO')", "KV_CDISCONNECT()"},
       {"1 S>A #1", "1 S>B #2", "3 S>A 'x' #2", "3 S>B 'x' #2", "2 S>A 'GO' #2", "2 S>B 'GO' #2",
        "4 S>A #2", "4 S>B #2"},
       false},
      // Linked with the client off: data and vetos take the queue; connect and
      // disconnect do not test cell 43.
      {"client off while linked",
       {kPointOfB, "KV_CCONNECT()"},
       true,
       {"KV_CSV('GO')", "KV_CSD('x')", "KV_CCONNECT()", "KV_CDISCONNECT()"},
       Joined({"2 S>TCPIP 'GO' #1", "3 S>TCPIP 'x' #1"},
              Joined(ConnectThroughB("7"), {"2 S>TCPIP 'CLOSE' #7", "4 S>TCPIP #7"})),
       false},
      {"level 1 takes the in-process road",
       {kPointOfB, "KV_SVSL('1')"},
       false,
       {"KV_CCONNECT()", "KV_CDISCONNECT()"},
       {},
       false},
  };
  for (const auto& c : kCases) {
    StartClient();
    for (const std::string& step : c.setup) Run(step);
    if (c.client_off) Sysmem(sysmem::kLevel3On) = false;
    Records().clear();
    for (const std::string& step : c.steps) EXPECT_EQ(Literal(Run(step)), "NIL") << c.name << step;
    EXPECT_EQ(Records(), c.records) << c.name;
    EXPECT_EQ(Linked(), c.linked) << c.name;
    EXPECT_EQ(ClientOn(), !c.client_off) << c.name;
  }
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, TheAccessPointFoundLastIsLoaded) {
  StartClient();
  Run("KV_DSAP('B', '10.0.0.2', '7002')");
  Run("KV_DSAP('A', '10.0.0.1', '7001')");
  Run("KV_CCONNECT()");  // A comes first in the peer list
  EXPECT_EQ(LoadedAccessPoint(), "10.0.0.1:7001");
  EXPECT_TRUE(hook_.errors().empty());
}

TEST_F(Level3Test, WithNoPeersEverySendTakesTheQueueAndTheCellsStay) {
  StartClient();
  Run("KV_DSAP('B', '10.0.0.2', '7002')");
  Run("KV_CCONNECT()");
  Records().clear();
  for (const rt::Value& none : {rt::Value::NewArray(), rt::Value(0)}) {
    Sysmem(sysmem::kPeerNames) = none;
    for (const char* step : {"KV_CSD('x')", "KV_CSV('GO')", "KV_CDISCONNECT()"}) Run(step);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Linked());
  }
  EXPECT_TRUE(hook_.errors().empty());
}

}  // namespace
}  // namespace kv
