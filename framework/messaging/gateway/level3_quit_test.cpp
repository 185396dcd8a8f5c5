// The level-3 client's failed lookups (level3_client.h, level3_access.h,
// and the class walk of objects/dotted_walk.h it runs on), each in a child
// process: the framework's quit with its console line and exit code 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/child_run.h"
#include "framework/testing/level3_fixture.h"

namespace kv {
namespace {

using testing::QuitLines;
using testing::RunInChild;

TEST_F(Level3Test, LookupsThatFailEndTheProgram) {
  const struct {
    const char* name;
    std::vector<std::string> calls;  // in server S
    void (*then)();                  // nullptr: nothing more
    std::string output;
    int exit_code;
  } kCases[] = {
      // "DATA:L:S" resolves in the earlier atom, which has no shell L.
      {"an earlier atom DATA...",
       {"KV_NEWATOM('Data2')", "KV_SVSL('3')"},
       nullptr,
       QuitLines({"Error : Attribute FEEDBACK Not Found"}),
       1},
      // "SYS_C1\B1" resolves in the earlier circuit, which has no branch B1.
      {"an earlier circuit SYS_C1...",
       {"KV_NEWCIRCUIT('sys_c10')", "KV_SVSL('3')"},
       nullptr,
       QuitLines({"Error : Method STARTUP() Not Found"}),
       1},
      {"an earlier atom DATA... that declares the attributes",
       {"KV_NEWATOM('DATA0')", "KV_NEWSHELL('L')", "KV_NEWSUBSHELL('S')",
        "KV_NEWVAR('FEEDBACK', 1)", "KV_NEWVAR('MULTISEND', 1)", "KV_SVSL('3')"},
       nullptr,
       "<after>",
       0},
      // The client was built in S; T has no object VSL3 to load B's access point into.
      {"an access point found for a server without the client",
       {"KV_SVSL('3')", "KV_DSAP('B', '10.0.0.2', '7002')"},
       [] {
         Server("T");
         Connection("AB", {"B"});
         Select("AB");
         Run("KV_CCONNECT()");
       },
       QuitLines({" ERROR : OBJECT NOT FOUND "}),
       1},
      {"CONNECT as a method before any access point was loaded",
       {"KV_SVSL('3')", "KV_OOP2('VSL3.CONNECT()')"},
       nullptr,
       QuitLines({"Error : Method SOCKET_ADDRESS Not Found"}),
       1},
  };
  for (const auto& c : kCases) {
    const testing::Ending ending = RunInChild([&] {
      Run("KV_ON()");
      Server("S");
      SetFlags(1, 1, 2);
      for (const std::string& call : c.calls) Run(call);
      if (c.then) c.then();
    });
    EXPECT_EQ(ending.output, c.output) << c.name;
    EXPECT_EQ(ending.exit_code, c.exit_code) << c.name;
  }
}

}  // namespace
}  // namespace kv
