// The kit's usage-error routine, writing through this module by name.
#include <gtest/gtest.h>

#include "errors/testing/log_test_fixture.h"
#include "kit/kit.h"
#include "runtime/call_levels.h"

namespace errors {
namespace {

using kit::headless::Call;
using kit::headless::ProcessExit;

using KitUsageErrorTest = LogTest;

TEST_F(KitUsageErrorTest, LogsTheCallersAndEndsWithOneShowingTheVersionAndMessage) {
  {
    // Two nested call levels, so the error names both callers, innermost first, each with its
    // current line.
    rt::CallLevel window("R5139381072_1");
    window.Line(65);
    rt::CallLevel define("_DEFINEWINDOW");
    define.Line(4);
    EXPECT_THROW(kit::MSGKITERROR("Bad <id> & name"), ProcessExit);
  }
  // In the log the message is HTML-escaped, while the stop box below shows it raw. Each "Called
  // from" text keeps its CR LF before "<BR>", because HTML_LINETEXT cuts only trailing blanks.
  EXPECT_EQ(ReadLog(), Head() +
                           "Date:03/07/26  Time: 09:05:03<BR>\r\n"
                           "Error: Orbenta window kit 1.0<BR>\r\n"
                           "Bad &lt;id&gt; &amp; name<BR>\r\n"
                           "Called from _DEFINEWINDOW(4)\r\n<BR>\r\n"
                           "Called from R5139381072_1(65)\r\n<BR>\r\n"
                           "<HR>\r\n"
                           "</BODY></HTML>");
  EXPECT_EQ(
      kit_.CallsOf("StopBox"),
      (std::vector<Call>{{"StopBox",
                          {"Orbenta window kit 1.0\r\nBad <id> & name\r\n\r\n"
                           "Called from _DEFINEWINDOW(4)\r\nCalled from R5139381072_1(65)\r\n",
                           "Runtime Error"}}}));
  // The usage error ends the process with exit code 1, seen through the headless kit.
  EXPECT_EQ(kit_.exit_code(), 1);
}

TEST_F(KitUsageErrorTest, InitTurnsLoggingOnAndSetsThePathByName) {
  // A control is pushed first so the test can show that INIT clears the list.
  kit::GetState().controls.push_back({"FONT", 1, 0, 0});
  kit::INIT();
  EXPECT_TRUE(kit::GetState().ErrorLogEnabled);
  EXPECT_TRUE(kit::GetState().controls.empty());
  // The separator is found by probing: if CFILEPATH("a/b") gives "a", the path style uses "/",
  // otherwise "\".
  EXPECT_EQ(kit::GetState().ErrorLogFile, kit::CFILEPATH(kit::GETEXEFILENAME()) +
                                              (kit::CFILEPATH("a/b") == "a" ? "/" : "\\") +
                                              "ErrorLog.htm");
}

}  // namespace
}  // namespace errors
