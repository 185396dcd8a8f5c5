/*
 * Tests the process-wide error handler through the run time's error hook, using the headless kit,
 * which records each call and throws ProcessExit where the process would end. SetUp installs
 * DEFERROR and turns the detail switch on; each test raises errors and then reads the recorded
 * stop boxes and the HTML log. Quiet cases must leave both untouched. Fatal cases are checked for
 * the log entry and its call levels, escaping, a log that cannot be created, logging off, the
 * order of clean-up in SHOWERROR and an error raised inside the handler.
 */
#include "errors/error_trap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "errors/step_map.h"
#include "errors/testing/log_test_fixture.h"
#include "kit/file_path.h"
#include "kit/kit.h"
#include "runtime/call_levels.h"
#include "runtime/variables.h"

namespace errors {
namespace {

using kit::headless::Call;
using kit::headless::ProcessExit;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The same address keys the resistance entry and each KV_ESA* registration, which ties them
// together.
constexpr char kAddress[] = "Circuits\\Main\\Main\\Main";

rt::Error BoundError() {
  return rt::BaseError(rt::kGenBound, rt::kSubArrayRead, "Bound error", "array access");
}

// The quiet-case tests depend on gen_code, os_code and can_default alone; the fatal ones depend on
// the description and file name reaching the message.
rt::Error TableError(int gen_code, uint32_t os_code, bool can_default) {
  rt::Error error;
  error.subsystem = "DBFNTX";
  error.gen_code = gen_code;
  error.sub_code = 1001;
  error.os_code = os_code;
  error.description = "Open error";
  error.file_name = "KV2.DBF";
  error.can_default = can_default;
  return error;
}

class ErrorTrapTest : public LogTest {
 protected:
  void SetUp() override {
    LogTest::SetUp();
    // Installing the hook directly skips ERRORSYS, and with it the kit's INIT and the file-size
    // setting.
    rt::SetErrorHook([](const rt::Error& error) { return DEFERROR(error); });
    // The detail switch is a static that outlives each test, and one test turns it off, so every
    // test starts from true again.
    LSHOWDETAILERROR(true);
  }

  // The launcher's registration of its window procedure and its step map.
  static void RegisterLauncherMap() {
    // Each inner array holds 1, a call text and an address; the second ties R5139381072_1, the
    // procedure on the call stack in the log test, to kAddress.
    rt::Value resistances =
        rt::Value::ArrayOf({rt::Value::ArrayOf({1, "WIN32EVENTS()", "WIN32EVENTS"}),
                            rt::Value::ArrayOf({1, "R5139381072_1()", kAddress})});
    rt::CreatePublic("KV_RESISTANCES", resistances);
    rt::CreatePublic("KV_ESRES", rt::Value::NewArray());
    rt::CreatePublic("KV_ESGOAL", rt::Value::NewArray());
    rt::CreatePublic("KV_ESSTEP", rt::Value::NewArray());
    KV_ESARES(kAddress, 53);
    KV_ESAGOAL(kAddress, "Main");
    KV_ESASTEP(kAddress, "Window Properties", 5, 13);
  }

  // Raises `error` and expects the handler to end the process with 1.
  void RaiseFatal(const rt::Error& error) {
    // Catching ProcessExit lets the test go on and read the exit code the kit recorded.
    EXPECT_THROW(rt::RaiseError(error), ProcessExit);
    EXPECT_EQ(kit_.exit_code(), kFatalExitCode);
  }

  std::string BoxText() const {
    const std::vector<Call> boxes = kit_.CallsOf("StopBox");
    // An empty result when no box was shown makes a missing box fail the matcher rather than the
    // index.
    return boxes.empty() ? std::string() : boxes.back().args[0];
  }
};

TEST_F(ErrorTrapTest, QuietCasesReturnWithoutLogOrBox) {
  rt::Error divide = rt::BaseError(rt::kGenZeroDivide, rt::kSubDivideByZero, "Zero divisor", "/");
  rt::Error modulus = rt::BaseError(rt::kGenZeroDivide, rt::kSubModulusByZero, "Zero divisor", "%");
  // Divide and modulus share kGenZeroDivide, so the subcode is not looked at: each answers the
  // number 0.
  const rt::Value quotient = rt::RaiseError(divide);
  ASSERT_TRUE(quotient.is_number());
  EXPECT_EQ(quotient.number(), 0);
  EXPECT_EQ(rt::RaiseError(modulus).number(), 0);

  const rt::Value open = rt::RaiseError(TableError(rt::kGenOpen, 32, /*can_default=*/true));
  ASSERT_TRUE(open.is_logical());
  EXPECT_FALSE(open.logical());
  // The append-lock case needs only can_default; its OS code is not checked.
  const rt::Value append = rt::RaiseError(TableError(rt::kGenAppendLock, 0, /*can_default=*/true));
  ASSERT_TRUE(append.is_logical());
  EXPECT_FALSE(append.logical());

  // No kit call at all: the quiet cases show no box and do not end the process, and the log file
  // is never created.
  EXPECT_TRUE(kit_.calls().empty());
  EXPECT_FALSE(LogExists());
}

TEST_F(ErrorTrapTest, QuietTableCasesSetTheNetworkErrorIndicator) {
  for (int gen_code : {rt::kGenOpen, rt::kGenAppendLock}) {
    // The indicator is reset before each raise, so each case proves it set the flag itself.
    dbf::DefaultEngine().set_net_error(false);
    rt::RaiseError(TableError(gen_code, 32, /*can_default=*/true));
    EXPECT_TRUE(dbf::DefaultEngine().net_error()) << gen_code;
  }
  dbf::DefaultEngine().set_net_error(false);
  rt::RaiseError(rt::BaseError(rt::kGenZeroDivide, rt::kSubDivideByZero, "Zero divisor", "/"));
  EXPECT_FALSE(dbf::DefaultEngine().net_error());
}

TEST_F(ErrorTrapTest, TableErrorsOutsideTheQuietCasesAreFatal) {
  struct Case {
    int gen_code;
    uint32_t os_code;
    bool can_default;
    const char* message_end;
  };
  // OS code 2 with can_default, or 32 without it, misses the quiet open case; an append lock
  // without can_default is fatal, and its OS code 0 adds no DOS suffix.
  const Case cases[] = {
      {rt::kGenOpen, 2, true, ": KV2.DBF (DOS Error 2)"},
      {rt::kGenOpen, 32, false, ": KV2.DBF (DOS Error 32)"},
      {rt::kGenAppendLock, 0, false, ": KV2.DBF"},
  };
  for (const Case& c : cases) {
    RaiseFatal(TableError(c.gen_code, c.os_code, c.can_default));
    EXPECT_THAT(BoxText(), HasSubstr(std::string(c.message_end) + "\r\n\r\nError Details:\r\n"));
    // In the log the message closes with "</p>", then the line's "<BR>\r\n".
    EXPECT_THAT(ReadLog(), HasSubstr(std::string(c.message_end) + "</p><BR>\r\n"));
  }
}

TEST_F(ErrorTrapTest, FirstErrorCreatesTheLogAndASecondAppendsOnTheSameLine) {
  RegisterLauncherMap();
  // Each entry ends in "</BODY></HTML>" with no line break, so the second entry begins right after
  // the first's closing tags.
  const std::string entry =
      "<p class=\"updated\">Date: 03/07/26  Time: 09:05:03<BR>\r\n"
      "Error BASE/1132  Bound error: array access</p><BR>\r\n"
      "Error Details:\r\n<BR>\r\n"
      "<BR>\r\n"
      "Called From:  Goal: Main Step: Window Properties Resistance: Circuits\\Main\\Main\\Main"
      " Line: 12 ( R5139381072_1() , 65 ) \r\n<BR>\r\n"
      "<BR>\r\n"
      "<HR>\r\n"
      "</BODY></HTML>";
  {
    rt::CallLevel main("MAIN");
    main.Line(30);
    rt::CallLevel window("R5139381072_1");
    window.Line(65);
    // Innermost level, where the walk outward starts: _DEFINEWINDOW and MAIN map to nothing and
    // leave bare "<BR>" lines around the one "Called From" line.
    rt::CallLevel define("_DEFINEWINDOW");
    define.Line(4);
    RaiseFatal(BoundError());
    RaiseFatal(BoundError());
  }
  // Head() appears once: only the first raise creates the file.
  EXPECT_EQ(ReadLog(), Head() + entry + entry);
  EXPECT_EQ(
      BoxText(),
      "Error BASE/1132  Bound error: array access\r\n\r\nError Details:\r\n"
      "Called From:  Goal: Main Step: Window Properties Resistance: Circuits\\Main\\Main\\Main"
      " Line: 12 ( R5139381072_1() , 65 ) \r\n");
  EXPECT_EQ(kit_.CallsOf("StopBox").back().args[1], "Runtime Error");
}

TEST_F(ErrorTrapTest, MessagePiecesAreEscapedInTheLogButShownAsTheyAreInTheBox) {
  // kGenCreate is no quiet case, so this error is fatal.
  rt::Error error = TableError(rt::kGenCreate, 0, false);
  error.description = "Create \"error\"";
  error.file_name = "<b>a&b</b>.dbf";
  RaiseFatal(error);
  EXPECT_THAT(
      ReadLog(),
      HasSubstr("Error DBFNTX/1001  Create &quot;error&quot;: &lt;b&gt;a&amp;b&lt;/b&gt;.dbf"
                "</p><BR>\r\n"));
  // Escaping applies only to the log copy; the box shows the message as stored.
  EXPECT_THAT(BoxText(), HasSubstr("Error DBFNTX/1001  Create \"error\": <b>a&b</b>.dbf\r\n"));
}

TEST_F(ErrorTrapTest, LogThatCannotBeCreatedGivesTwoBoxesAndStillEnds) {
  // The log's folder does not exist, so creating the file fails.
  kit::GetState().ErrorLogFile = (folder_ / "missing" / "ErrorLog.htm").string();
  RaiseFatal(BoundError());
  const std::vector<Call> boxes = kit_.CallsOf("StopBox");
  ASSERT_EQ(boxes.size(), 2u);
  // The handler reports the log failure in its own box first, then shows the detail box and still
  // exits with 1.
  EXPECT_EQ(
      boxes[0],
      (Call{"StopBox", {"Can`t open errorlog file " + kit::GetState().ErrorLogFile, "Error"}}));
  // With no call levels the detail ends right after its heading.
  EXPECT_EQ(boxes[1].args[0],
            "Error BASE/1132  Bound error: array access\r\n\r\nError Details:\r\n");
}

TEST_F(ErrorTrapTest, LoggingOffLeavesNoFileButTheBoxHasTheDetail) {
  kit::GetState().ErrorLogEnabled = false;
  RaiseFatal(BoundError());
  EXPECT_FALSE(LogExists());
  // Turning logging off drops the file, not the detail text built for the box.
  EXPECT_THAT(BoxText(), EndsWith("Error Details:\r\n"));
}

TEST_F(ErrorTrapTest, ShowErrorReleasesHotKeysAndFontsClosesTablesThenShowsTheBoxAndEndsWithOne) {
  const std::string table = (folder_ / "KV1.DBF").string();
  {
    std::ofstream out(table, std::ios::binary);
    out << dbf::testing::TableBytes({{"KV_F1", 'C', 8}}, {"SERVER1"});
  }
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.Select(1);
  ASSERT_TRUE(engine.OpenShared(table));
  engine.Select(2);
  // The second work area opens the same file under another alias; both must be closed.
  ASSERT_TRUE(engine.OpenShared(table, "SECOND"));
  // Only the upper-case "HOTKEY" row is unregistered, with its 100 and 7, and only the FONT row's
  // 300 is deleted; the lower-case "hotkey" row is passed over, the released font row is cleared
  // and the window row stays.
  kit::GetState().controls = {
      {"WINDOW", 100, 0, 0}, {"HOTKEY", 0, 100, 7}, {"FONT", 300, 100, 0}, {"hotkey", 0, 100, 8}};
  EXPECT_THROW(SHOWERROR("text alone"), ProcessExit);
  // Order matters: hot keys and fonts are released before the box, and the exit comes last.
  EXPECT_EQ(kit_.calls(), (std::vector<Call>{{"UnregisterHotKey", {"100", "7"}},
                                             {"DeleteFont", {"300"}},
                                             {"StopBox", {"text alone", "Runtime Error"}},
                                             {"Exit", {"1"}}}));
  EXPECT_EQ(kit::GetState().controls[0].type, "WINDOW");
  EXPECT_EQ(kit::GetState().controls[2].type, "");
  for (int area : {1, 2}) {
    engine.Select(area);
    EXPECT_EQ(engine.table(), nullptr) << "work area " << area;
  }
}

TEST_F(ErrorTrapTest, DetailSwitchChoosesBetweenDetailAndMessageWhenAnErrorIsGiven) {
  // The call answers the old value: true from SetUp, then false.
  EXPECT_TRUE(LSHOWDETAILERROR(false));
  EXPECT_FALSE(LSHOWDETAILERROR());
  const rt::Error error = TableError(rt::kGenOpen, 2, false);
  EXPECT_THROW(SHOWERROR("detail", &error), ProcessExit);
  EXPECT_THROW(SHOWERROR("text alone"), ProcessExit);
  const std::vector<Call> boxes = kit_.CallsOf("StopBox");
  ASSERT_EQ(boxes.size(), 2u);
  // With the switch off, an error shows only its one-line message, which lacks the DOS suffix
  // DEFERROR adds to the detail; with no error the text is shown as given.
  EXPECT_EQ(boxes[0].args[0], "Error DBFNTX/1001  Open error: KV2.DBF");  // no OS suffix
  EXPECT_EQ(boxes[1].args[0], "text alone");
}

TEST_F(ErrorTrapTest, ErrorSysInstallsTheHandlerAndLogsBesideTheProgram) {
  const std::string program = kit::NativePathStyle() == kit::PathStyle::kPosix
                                  ? "/opt/Orb Enta/orbenta"
                                  : "C:\\Orb Enta\\Orbenta.exe";
  kit_.set_exe_file_name(program);
  ERRORSYS();
  EXPECT_TRUE(kit::GetState().ErrorLogEnabled);
  EXPECT_EQ(kit::GetState().ErrorLogFile, kit::NativePathStyle() == kit::PathStyle::kPosix
                                              ? "/opt/Orb Enta/ErrorLog.htm"
                                              : "C:\\ORB ENTA\\ErrorLog.htm");
  // The hook now in place answers division by zero with 0.
  EXPECT_EQ(rt::RaiseError(rt::BaseError(rt::kGenZeroDivide, 1340, "Zero divisor", "/")).number(),
            0);
}

// A kit whose stop box fails: the handler meets an error while it runs.
class FailingBoxBackend : public kit::headless::RecordingBackend {
 public:
  void ShowStopBox(const std::string&, const std::string&) override {
    // Raising here re-enters DEFERROR, which shows the box again, so each level raises once more
    // until the run time's bound on nesting stops it.
    rt::RaiseError(BoundError());
  }
};

TEST_F(ErrorTrapTest, ErrorsInsideTheHandlerEndWithOneAfterAFewLevels) {
  // EXPECT_EXIT runs the block in a child process and requires exit code 1 and standard-error
  // output matching "error handler".
  EXPECT_EXIT(
      {
        FailingBoxBackend failing;
        rt::RaiseError(BoundError());
      },
      ::testing::ExitedWithCode(1), "error handler");
}

}  // namespace
}  // namespace errors
