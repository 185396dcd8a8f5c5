// The launcher's start-up, start procedure, window and buttons on the
// headless kit, with the real framework and error handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "errors/error_trap.h"
#include "framework/circuits/fire_controls.h"
#include "framework/circuits/idle.h"
#include "framework/core/layout.h"
#include "framework/core/registry.h"
#include "framework/core/servers.h"
#include "framework/procedures.h"
#include "framework/verbs/circuit_verbs.h"
#include "kit/headless/recording_backend.h"
#include "kit/state.h"
#include "launcher/command_line.h"
#include "launcher/procedures.h"
#include "launcher/startup.h"
#include "launcher/texts.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace launcher {
namespace {

using kit::headless::Call;
using kit::headless::ProcessExit;
using ::testing::HasSubstr;
using ::testing::Not;
using Strings = std::vector<std::string>;

// Row counts are returned as doubles so they can share one vector with the flag numbers.
double Rows(const char* table) { return static_cast<double>(rt::Variable(table).Len()); }

// SP1 to SP8 as texts, "<empty>" for the empty value.
Strings KeptArguments() {
  Strings kept;
  for (int i = 1; i <= 8; ++i) {
    const rt::Value* sp = rt::FindVariable("SP" + std::to_string(i));
    kept.push_back(sp == nullptr ? "<none>" : sp->is_empty() ? "<empty>" : sp->text());
  }
  return kept;
}

// The recording kit that also notes the framework's state when the window
// is defined, the first thing the resistance run by KV_CALLR does.
class Kit : public kit::headless::RecordingBackend {
 public:
  // Takes the snapshot and then defers to the recording backend, so the window call is still
  // recorded and the window is still created.
  kit::Handle CreateMainWindow(const kit::WindowSpec& spec) override {
    // Order of the snapshot: code rows, idle entries, servers, circuits, branches, res rows, then
    // the three flags; the window test compares against the same order.
    at_window = {Rows(kv::var::kResistances.text()),
                 Rows(kv::var::kIdle.text()),
                 Rows(kv::var::kServers.text()),
                 Rows(kv::var::kCircuits.text()),
                 Rows(kv::var::kBranches.text()),
                 Rows(kv::var::kRes.text()),
                 rt::Variable(kv::var::kFlag.text()).number(),
                 rt::Variable(kv::var::kFlag2.text()).number(),
                 rt::Variable(kv::var::kFlag3.text()).number()};
    // MAIN is still running here, inside KV_CALLR, so its private SP1 to SP8 are still visible.
    kept_at_window = KeptArguments();
    return RecordingBackend::CreateMainWindow(spec);
  }

  std::vector<double> at_window;
  Strings kept_at_window;
};

// Each test runs the whole program on the headless kit with a fresh runtime; the argument test
// calls SetUp again between its cases.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ClearVariables();
    rt::ClearProcedures();
    // Resetting the kit state also resets ErrorLogFile, which ReadLog reads.
    kit::GetState() = kit::State{};
    // The kit is given an executable name inside the scratch folder, so nothing the run writes
    // escapes it.
    kit_.set_exe_file_name(folder_.File("orbenta"));
  }

  // Clears any error hook the run left behind, so it cannot reach the next test.
  void TearDown() override { rt::SetErrorHook(nullptr); }

  // Runs the program until its message loop has played the script; the
  // exit code when the process ended inside it, else -1.
  int Run(const Strings& arguments = {}) {
    // The headless kit ends the process by throwing ProcessExit: code 0 for the close paths and
    // errors::kFatalExitCode when the error handler ends the program.
    try {
      RunOrbenta(arguments);
    } catch (const ProcessExit& exit) {
      return exit.code;
    }
    // RunOrbenta's own 0 is replaced by -1 so that a loop that ran out of script is told apart
    // from a real Exit with code 0.
    return -1;
  }

  std::string ReadLog() const {
    // Reads the whole log as bytes; a log that was never written gives an empty string, which
    // HasSubstr then rejects.
    std::ifstream in(kit::GetState().ErrorLogFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  platform::testing::ScratchFolder folder_;
  Kit kit_;
};

// Stands in for MAIN (the first registration of a name wins): notes the
// state between the start-up procedure and the start procedure.
std::vector<double> before_main;
Strings main_arguments;
// Takes the place of MAIN, so it runs just after INIT_ORBENTA and sees the tables as the start-up
// procedure left them.
rt::Value NoteStateBeforeMain(rt::Args args) {
  // Sizes of the base-line, goal and step tables, then the server table.
  before_main = {Rows("KV_ESRES"), Rows("KV_ESGOAL"), Rows("KV_ESSTEP"),
                 Rows(kv::var::kServers.text())};
  main_arguments.clear();
  for (const rt::Value& arg : args) main_arguments.push_back(arg.text());
  return rt::Value();
}

// The stub is registered before Run, so the launcher's own MAIN registration is ignored and the
// stub becomes the start procedure.
TEST_F(LauncherTest, StartUpProcedureFillsTheStepTablesBeforeMainAndMainGetsTheArguments) {
  rt::RegisterProcedure("MAIN", NoteStateBeforeMain);
  // ArgumentsFromList drops "//RESERVED", so both INIT_ORBENTA and the start procedure get only
  // "one" and "two".
  Run(ArgumentsFromList({"one", "//RESERVED", "two"}));
  // One base line, one goal and 49 steps, but no server yet: only MAIN creates "Server1".
  EXPECT_EQ(before_main, (std::vector<double>{1, 1, 49, 0}));
  EXPECT_EQ(main_arguments, (Strings{"one", "two"}));
  // Index 1 is the second name: the stub MAIN holds index 0, and STARTSERVER, the launcher's
  // second registration, follows it ahead of every framework name.
  EXPECT_EQ(rt::ProcedureNames()[1], "STARTSERVER");  // the launcher's module comes first
  for (const char* name : {"KV_CALLR", "KV_ESASTEP", "R5139381072_1", "BOOK2"}) {
    EXPECT_NE(rt::FindProcedure(name), nullptr) << name;
  }
  // Every row of the three error tables belongs to the launcher's only resistance.
  for (const char* table : {"KV_ESRES", "KV_ESGOAL", "KV_ESSTEP"}) {
    for (const rt::Value& row : rt::Variable(table).Elements()) {
      EXPECT_EQ(row.At(1).text(), kMainAddress) << table;
    }
  }
  const rt::Value& steps = rt::Variable("KV_ESSTEP");
  EXPECT_EQ(steps.At(2).At(2).text(), "Define Window  ( win1 )");  // two blanks before "("
  EXPECT_EQ(steps.At(33).At(2).text(), "Activate window");
  EXPECT_EQ(steps.At(49).At(2).text(), "End of Procedure");
  // The base line from kBaseLine.
  EXPECT_EQ(rt::Variable("KV_ESRES").At(1).At(2).number(), 53);
  EXPECT_EQ(rt::Variable("KV_ESGOAL").At(1).At(2).text(), "Main");
}

TEST_F(LauncherTest, WhenTheResistanceRunsTheServerItsCircuitAndItsCodeExist) {
  EXPECT_EQ(Run(), -1);  // the loop ran out of script: nothing ended the process
  //                                   code idle servers circuits branches res flags
  EXPECT_EQ(kit_.at_window, (std::vector<double>{2, 1, 1, 1, 1, 1, 4, 3, 3}));
  // TRUE and FALSE are public, so they outlive MAIN, unlike its privates.
  EXPECT_EQ(rt::Variable("TRUE").logical(), true);
  EXPECT_EQ(rt::Variable("FALSE").logical(), false);
  const rt::Value& code = rt::Variable(kv::var::kResistances.text());
  EXPECT_EQ(code.At(1).At(2).text(), "WIN32EVENTS()");
  EXPECT_EQ(code.At(2).At(2).text(), "R5139381072_1()");
  EXPECT_EQ(code.At(2).At(3).text(), kMainAddress);
}

TEST_F(LauncherTest, MainKeepsTheFirstEightArgumentsAsPrivates) {
  struct Case {
    Strings arguments;
    Strings kept;
  };
  const std::string e = "<empty>";
  // No arguments leave all eight empty; ten keep only the first eight; "//INFO" is dropped as
  // reserved, and an argument that is an empty string stays an empty text rather than the empty
  // value.
  const Case cases[] = {
      {{}, {e, e, e, e, e, e, e, e}},
      {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {ArgumentsFromList({"//INFO", "a", ""}), {"a", "", e, e, e, e, e, e}},
  };
  for (const Case& c : cases) {
    // SetUp is called by hand so that each case starts with cleared variables, procedures and kit
    // state.
    SetUp();
    Run(c.arguments);
    EXPECT_EQ(kit_.kept_at_window, c.kept);
    EXPECT_EQ(KeptArguments()[0], "<none>");  // released when MAIN returned
  }
}

// The exact sequence of kit calls when no input is scripted: each control's font is made just
// before the control, six fonts in all, and the window has no maximise box.
TEST_F(LauncherTest, WindowAndControlsAreDefinedWithEverySetting) {
  Run();
  const Strings window{"win1", "window=win1"};
  const std::vector<Call> expected = {
      {"CreateMainWindow",
       {"win1", "caption=ORBENTA", "x=10", "y=10", "size=499x398",
        "frame=title,sysmenu,minimize,sizable", "background=255,255,255", "icon=VANTIKICON",
        "cursor=CUR/wrl.ani", "notify_icon=icon/wrl.ico", std::string("notify_tooltip=") + kT1}},
      {"MoveWindow", {"win1", "262", "185"}},
      {"CreateImage",
       {"image1", "window=win1", "x=-28", "y=-14", "size=519x377", "file=back/wr.jpg"}},
      {"MakeFont", {"Arial 26 bold"}},
      {"CreateLabel",
       {"lbl1", "window=win1", "x=48", "y=51", "size=350x45", std::string("text=") + kT2,
        "font=Arial 26 bold", "background=210,210,0", "foreground=255,0,255",
        std::string("tooltip=") + kT3}},
      {"MakeFont", {"Arial 9"}},
      {"CreateOwnerButton",
       {"btn1", "window=win1", "x=427", "y=306", "size=57x49", "caption=", "font=Arial 9",
        "picture=close.BMP", "placement=above", std::string("tooltip=") + kT4, "action"}},
      {"MakeFont", {"Arial 16"}},
      {"CreateOwnerButton",
       {"btn2", "window=win1", "x=80", "y=192", "size=274x38", std::string("caption=") + kT5,
        "font=Arial 16", "foreground=0,0,255", std::string("tooltip=") + kT6, "action"}},
      {"MakeFont", {"Arial 16"}},
      {"CreateOwnerButton",
       {"btn3", "window=win1", "x=80", "y=259", "size=272x42", std::string("caption=") + kT7,
        "font=Arial 16", std::string("tooltip=") + kT8, "action"}},
      {"MakeFont", {"Arial 14"}},
      {"CreateOwnerButton",
       {"btn4", "window=win1", "x=1", "y=316", "size=143x37", "caption=PDF Reader", "font=Arial 14",
        "picture=pellow/pel.BMP", "placement=beside", "tooltip=", "action"}},
      {"MakeFont", {"Courier New 20 bold"}},
      {"CreateLabel",
       {"lbl2", "window=win1", "x=116", "y=117", "size=213x37", std::string("text=") + kT9,
        "font=Courier New 20 bold", "background=236,233,216", "foreground=128,0,255",
        std::string("tooltip=") + kT10}},
      {"ShowWindow", {"win1"}},
      {"MessageLoop", {}},
  };
  EXPECT_EQ(kit_.calls(), expected);
}

TEST_F(LauncherTest, WindowIsCentredForTheScreenSize) {
  // The centred position follows the screen size: (800 - 499) / 2 truncates to 150, and (600 -
  // 398) / 2 is 101.
  kit_.set_screen_size({800, 600});
  Run();
  EXPECT_EQ(kit_.CallsOf("MoveWindow"),
            (std::vector<Call>{{"MoveWindow", {"win1", "150", "101"}}}));
}

// The clicks are scripted before Run and played by the window's message loop, so the loop's run
// includes four button actions.
TEST_F(LauncherTest, BookAndReaderButtonsHandTheirFilesToTheShellAndTheWindowStays) {
  kit_.set_shell_result(2);  // "file not found": the launcher says nothing
  kit_.Click("btn2");
  kit_.Click("btn3");
  kit_.Click("btn4");
  kit_.Click("btn2");
  EXPECT_EQ(Run(), -1);
  // Each action hands its file to the shell with win1 as owner; btn2 clicked twice gives lrn1.pdf
  // twice.
  const auto shell = [](const char* file) {
    return Call{"ShellExecuteFile", {file, "win1", "", "", "", "3"}};
  };
  EXPECT_EQ(kit_.CallsOf("ShellExecuteFile"),
            (std::vector<Call>{shell("lrnbooks/lrn1.pdf"), shell("lrnbooks/lrn2.pdf"),
                               shell("pellow/pellow.exe"), shell("lrnbooks/lrn1.pdf")}));
  // No stop box is shown for the shell's result, and the loop goes on to the end of its script.
  EXPECT_TRUE(kit_.CallsOf("StopBox").empty());
}

// btn1's CLOSE releases win1; the process then ends with code 0.
TEST_F(LauncherTest, CloseButtonReleasesEverythingAndEndsWithZero) {
  kit_.Click("btn1");
  EXPECT_EQ(Run(), 0);
  const std::vector<Call>& calls = kit_.calls();
  const auto loop = std::find(calls.begin(), calls.end(), Call{"MessageLoop", {}});
  ASSERT_NE(loop, calls.end());
  Strings after;
  // After the message loop only clean-up follows: the notify icon, one DeleteFont for each of the
  // six fonts made, then Exit.
  for (auto call = loop + 1; call != calls.end(); ++call) after.push_back(call->operation);
  EXPECT_EQ(after, (Strings{"RemoveNotifyIcon", "DeleteFont", "DeleteFont", "DeleteFont",
                            "DeleteFont", "DeleteFont", "DeleteFont", "Exit"}));
  EXPECT_EQ(kit_.calls().back(), (Call{"Exit", {"0"}}));
}

// A close request made while Escape is held is ignored and the window stays usable; the next
// request ends the program with 0.
TEST_F(LauncherTest, CloseBoxIsIgnoredWhileEscapeIsHeldAndOtherwiseEndsWithZero) {
  kit_.PressEscape();
  kit_.RequestClose("win1");
  kit_.ReleaseEscape();
  kit_.Click("btn2");  // still usable
  kit_.RequestClose("win1");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(kit_.CallsOf("ShellExecuteFile").size(), 1u);
  // A single RemoveNotifyIcon shows that the window was released once, on the second request only.
  EXPECT_EQ(kit_.CallsOf("RemoveNotifyIcon").size(), 1u);
}

TEST_F(LauncherTest, FailureDefiningBtn3IsLoggedAsItsButtonPropertiesStep) {
  kit_.FailOn("CreateOwnerButton", "btn3");
  EXPECT_EQ(Run(), errors::kFatalExitCode);
  EXPECT_THAT(ReadLog(),
              HasSubstr("Goal: Main Step: Button Properties Resistance: "
                        "Circuits\\Main\\Main\\Main Line: 47 ( R5139381072_1() , 100 )"));
  // The failure ends the program before ACTIVATEWINDOW, so the window is never shown.
  EXPECT_TRUE(kit_.CallsOf("ShowWindow").empty());
}

TEST_F(LauncherTest, FailureInsideAButtonActionIsLoggedAsTheActivateWindowStep) {
  kit_.FailOn("ShellExecuteFile", "lrnbooks/lrn1.pdf");
  kit_.Click("btn2");
  EXPECT_EQ(Run(), errors::kFatalExitCode);
  const std::string log = ReadLog();
  EXPECT_THAT(log, HasSubstr("Goal: Main Step: Activate window Resistance: "
                             "Circuits\\Main\\Main\\Main Line: 66 ( R5139381072_1() , 119 )"));
  EXPECT_THAT(log, Not(HasSubstr("BOOK1()")));  // the button procedure maps to nothing
}

// WIN32EVENTS called directly after Run: each call processes messages once, whether or not any are
// waiting.
TEST_F(LauncherTest, Win32EventsDrainsWaitingMessagesAndReturns) {
  Run();
  WIN32EVENTS(rt::Args());  // nothing waiting
  kit_.Click("btn3");
  // The click scripted after Run is handled by this second call, giving one shell call for btn3.
  WIN32EVENTS(rt::Args());
  EXPECT_EQ(kit_.CallsOf("ProcessMessages").size(), 2u);
  EXPECT_EQ(kit_.CallsOf("ShellExecuteFile").size(), 1u);
}

// The idle entry a serving program would add after MAIN's: it shuts the
// server down in the third pass of the loop.
int passes = 0;
// passes is shared between calls and must be reset before each run that counts them.
rt::Value ShutDownInTheThirdPass(rt::Args) {
  if (++passes == 3) kv::KV_SHUTDOWN();
  return rt::Value();
}

// Runs STARTSERVER directly on the state MAIN would leave, without MAIN's KV_CALLR, so no window
// is made.
TEST_F(LauncherTest, StartServerRunsTheLoopOnMainsStateWithTheMessageDrainInEveryPass) {
  // The hook collects any error the framework reports during the loop.
  rt::RecordingHook hook;
  RegisterLauncherProcedures();
  kv::RegisterFrameworkProcedures();
  rt::RegisterProcedure("SHUTDOWNINTHETHIRDPASS", ShutDownInTheThirdPass);
  INIT_ORBENTA(rt::Args());
  // MAIN's definitions; MAIN itself never returns, as its last step runs the
  // window's whole life.
  kv::KV_NEWSERVER("Server1", "Slave", "000");
  DefineMainCircuit();
  // STOP is added after WIN32EVENTS, so in each pass the message drain runs before the shut-down
  // check.
  kv::KV_NEWR("SHUTDOWNINTHETHIRDPASS()", "STOP");
  kv::KV_ADDRES("STOP");
  // Reset because the counter is a global that outlives each test.
  passes = 0;

  EXPECT_TRUE(rt::CallProcedure("STARTSERVER", rt::Args()).is_empty());
  EXPECT_EQ(passes, 3);
  // The loop ran three passes and WIN32EVENTS drained messages in each one.
  EXPECT_EQ(kit_.CallsOf("ProcessMessages").size(), 3u);
  EXPECT_TRUE(kit_.CallsOf("CreateMainWindow").empty());  // the circuit "Main" is off
  EXPECT_EQ(Rows(kv::var::kNets.text()), 0);  // a slave joins no net while none is current
  const rt::Value& sysmem = rt::Variable(kv::var::kSysmem.text());
  // After the loop, the firing record names the circuit "Main" but no branch and no resistance.
  EXPECT_EQ(sysmem.At(kv::sysmem::kFiringCircuit).text(), "Main");
  EXPECT_EQ(sysmem.At(kv::sysmem::kFiringBranch).text(), "No branch");
  EXPECT_EQ(sysmem.At(kv::sysmem::kFiringResistance).text(), "No resistance");
  EXPECT_TRUE(hook.errors().empty());
}

}  // namespace
}  // namespace launcher
