/*
 * Drives the kit's window procedures against RecordingBackend. That backend keeps each call as a
 * Call with text arguments, lets a test queue clicks and close requests for the message loop or
 * the drain to dispatch, and turns the end of the process into a thrown ProcessExit carrying the
 * exit code. SetUp clears the state and the procedure table, registers the error module's writers
 * as doing nothing, and registers SHOWERROR as FakeShowError, which keeps the stop text and exits
 * with 1. Usage errors are therefore caught as exceptions and read back from StopTexts.
 */
#include "kit/window_procedures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbf/engine.h"
#include "dbf/testing/table_bytes.h"
#include "kit/events.h"
#include "kit/headless/recording_backend.h"
#include "kit/kit.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/procedures.h"

namespace kit {
namespace {

using headless::Call;
using headless::ProcessExit;
using headless::RecordingBackend;

// What the error module's writers were given, for the kit's usage errors.
std::vector<std::string>& StopTexts() {
  // A function-local static, shared by FakeShowError and the tests and cleared in SetUp.
  static std::vector<std::string> texts;
  return texts;
}

rt::Value Nothing(rt::Args) { return rt::Value(); }

rt::Value FakeShowError(rt::Args args) {
  StopTexts().push_back(args[0].text());
  // Ending with 1 is what UsageError checks for every usage error.
  EXITPROCESS(1);
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetState() = State{};
    StopTexts().clear();
    rt::ClearProcedures();
    // The error module's log writers are registered as doing nothing, so only SHOWERROR's text is
    // observed.
    for (const char* name : {"HTML_ERRORLOG", "HTML_LINETEXT", "HTML_LINE", "HTML_END"}) {
      rt::RegisterProcedure(name, Nothing);
    }
    rt::RegisterProcedure("SHOWERROR", FakeShowError);
  }

  static WindowSpec Window(const std::string& name = "win1") {
    WindowSpec spec;
    spec.name = name;
    spec.caption = "ORBENTA";
    spec.width = 499;
    spec.height = 398;
    // A notification icon is given so that the release and close paths have one to remove.
    spec.notify_icon = "icon/wrl.ico";
    return spec;
  }

  static LabelSpec Label(const std::string& name) {
    LabelSpec spec;
    spec.name = name;
    return spec;
  }

  static OwnerButtonSpec Button(const std::string& name, rt::Value action = rt::Value()) {
    OwnerButtonSpec spec;
    spec.name = name;
    spec.font = {"Arial", 9};
    spec.action = std::move(action);
    return spec;
  }

  // A usage error's stop text, after checking that it ended the program.
  template <typename Step>
  std::string UsageError(Step step) {
    EXPECT_THROW(step(), ProcessExit);
    EXPECT_EQ(kit_.exit_code(), 1);
    // A step that ends without reaching SHOWERROR leaves the list empty. The empty string then
    // fails the HasSubstr check instead of calling back() on nothing.
    return StopTexts().empty() ? "" : StopTexts().back();
  }

  RecordingBackend kit_;
};

TEST_F(WindowsTest, DefinitionsTakeSlotsInOrderWithTheirFontsAndActions) {
  DEFINEWINDOW(Window());
  ImageSpec image{"image1", -28, -14, 519, 377, "back/wr.jpg"};
  DEFINEIMAGE(image);
  LabelSpec label = Label("lbl1");
  label.font = {"Arial", 26, true};
  DEFINELABEL(label);
  DEFINEOWNERBUTTON(Button("btn1", rt::Value::NewBlock([](rt::Args) { return rt::Value(); })));
  ENDWINDOW();

  const std::vector<ControlSlot>& slots = GetState().controls;
  ASSERT_EQ(slots.size(), 4u);
  const char* types[] = {kTypeWindow, kTypeImage, kTypeLabel, kTypeOwnerButton};
  const char* names[] = {"win1", "image1", "lbl1", "btn1"};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].type, types[i]);
    EXPECT_EQ(slots[i].name, names[i]);
    EXPECT_NE(slots[i].handle, 0u);
    // The window has parent 0, and every control has the window's handle as its parent.
    EXPECT_EQ(slots[i].parent, i == 0 ? 0 : slots[0].handle);
  }
  EXPECT_EQ(slots[0].font, 0u);
  EXPECT_EQ(slots[1].font, 0u);  // a picture shows no text
  EXPECT_NE(slots[2].font, 0u);
  EXPECT_NE(slots[3].font, 0u);
  EXPECT_TRUE(slots[3].action.is_block());
  EXPECT_EQ(GetState().defining, "");
  // Only the label and the button show text, so only they get fonts, made in definition order.
  EXPECT_EQ(kit_.CallsOf("MakeFont"),
            (std::vector<Call>{{"MakeFont", {"Arial 26 bold"}}, {"MakeFont", {"Arial 9"}}}));
}

TEST_F(WindowsTest, CenterUsesWholeNumberDivisionOfTheFreeSpace) {
  struct Case {
    Size screen;
    int x, y;
  };
  // With the 499 by 398 window, 1024x768 gives (525/2, 370/2) = (262, 185). 1025x769 gives 526/2
  // and 371/2, so y is the same. 400x300 gives -99/2 and -98/2, both -49 after truncation.
  const Case cases[] = {
      {{1024, 768}, 262, 185},
      {{800, 600}, 150, 101},
      {{1025, 769}, 263, 185},  // remainders dropped
      {{400, 300}, -49, -49},   // a screen smaller than the window
  };
  DEFINEWINDOW(Window());
  for (const Case& c : cases) {
    kit_.set_screen_size(c.screen);
    DOMETHOD("WIN1", "center");  // names and methods in any case
    EXPECT_EQ(kit_.calls().back(),
              (Call{"MoveWindow", {"win1", std::to_string(c.x), std::to_string(c.y)}}))
        << c.screen.width << "x" << c.screen.height;
  }
}

TEST_F(WindowsTest, ActivationShowsTheWindowAndItsLoopDispatchesClicksToActions) {
  static int clicks;
  clicks = 0;
  DEFINEWINDOW(Window());
  DEFINEIMAGE(ImageSpec{"image1", 0, 0, 10, 10, "back/wr.jpg"});
  DEFINEOWNERBUTTON(Button("btn1", rt::Value::NewBlock([](rt::Args) {
                             ++clicks;
                             return rt::Value();
                           })));
  DEFINEOWNERBUTTON(Button("btn2"));  // no action
  ENDWINDOW();
  // Clicks are queued before activation and dispatched by ACTIVATEWINDOW's loop. image1 and btn2
  // have no action, so only the two btn1 clicks count.
  kit_.Click("btn1");
  kit_.Click("image1");  // no action either
  kit_.Click("btn2");
  kit_.Click("btn1");
  ACTIVATEWINDOW("win1");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(GETACTIVEWINDOW(), GetState().controls[0].handle);
  const std::vector<Call>& calls = kit_.calls();
  ASSERT_GE(calls.size(), 2u);
  // ShowWindow must come right before MessageLoop.
  EXPECT_EQ(calls[calls.size() - 2], (Call{"ShowWindow", {"win1"}}));
  EXPECT_EQ(calls.back(), (Call{"MessageLoop", {}}));
}

TEST_F(WindowsTest, ProcessMessagesDrainsWhatIsWaitingAndReturns) {
  static int clicks;
  clicks = 0;
  DEFINEWINDOW(Window());
  DEFINEOWNERBUTTON(Button("btn1", rt::Value::NewBlock([](rt::Args) {
                             ++clicks;
                             return rt::Value();
                           })));
  ENDWINDOW();
  PROCESSMESSAGES();  // nothing waiting
  EXPECT_EQ(clicks, 0);
  kit_.Click("btn1");
  kit_.Click("btn1");
  PROCESSMESSAGES();
  EXPECT_EQ(clicks, 2);
  // Each PROCESSMESSAGES is one backend call, whether or not anything was waiting.
  EXPECT_EQ(kit_.CallsOf("ProcessMessages").size(), 2u);
}

TEST_F(WindowsTest, ExecuteHandsEverythingToTheShellAndReturnsItsResult) {
  DEFINEWINDOW(Window());
  kit_.set_shell_result(2);
  EXPECT_EQ(EXECUTE(GetState().controls[0].handle, "", "lrnbooks/lrn1.pdf", "", "", kShowMaximized),
            2);
  // The recording lists the file first, then the owner by its name, and gives kShowMaximized as 3.
  EXPECT_EQ(kit_.calls().back(),
            (Call{"ShellExecuteFile", {"lrnbooks/lrn1.pdf", "win1", "", "", "", "3"}}));
}

TEST_F(WindowsTest, ReleaseFreesEverythingClosesTablesAndEndsWithZero) {
  const platform::testing::ScratchFolder folder;
  // A real table open in selected area 1 gives Release something to close, and the last check sees
  // it gone.
  const std::string table =
      folder.Write("KV1.DBF", dbf::testing::TableBytes({{"KV_F1", 'C', 8}}, {"SERVER1"}));
  dbf::Engine& engine = dbf::DefaultEngine();
  engine.Select(1);
  ASSERT_TRUE(engine.OpenShared(table));

  DEFINEWINDOW(Window());
  DEFINEOWNERBUTTON(Button("btn1"));
  ENDWINDOW();
  const Handle window = GetState().controls[0].handle;
  const Handle font = GetState().controls[1].font;
  // A hot-key slot and a font-definition slot are added by hand. The hot key's last value shows up
  // as the id in UnregisterHotKey.
  GetState().controls.push_back({kTypeHotKey, 90, window, 7});
  GetState().controls.push_back({kTypeFont, 91, 0, 0});

  EXPECT_THROW(DOMETHOD("win1", "Release"), ProcessExit);
  // The release order is: notification icon, the button's font, the hot key, the font definition,
  // then exit with 0.
  EXPECT_EQ(kit_.calls(), (std::vector<Call>{
                              {"CreateMainWindow", kit_.calls()[0].args},
                              {"MakeFont", {"Arial 9"}},
                              {"CreateOwnerButton", kit_.calls()[2].args},
                              {"RemoveNotifyIcon", {"win1"}},
                              {"DeleteFont", {std::to_string(font)}},
                              {"UnregisterHotKey", {std::to_string(window), "7"}},
                              {"DeleteFont", {"91"}},
                              {"Exit", {"0"}},
                          }));
  EXPECT_EQ(engine.table(), nullptr);
}

TEST_F(WindowsTest, CloseRequestIsIgnoredWhileEscapeIsHeldAndOtherwiseEndsWithZero) {
  DEFINEWINDOW(Window());
  ENDWINDOW();
  // The close request arrives while Escape is held, so no exit follows even though Escape is
  // released before the drain.
  kit_.PressEscape();
  kit_.RequestClose("win1");
  kit_.ReleaseEscape();
  PROCESSMESSAGES();
  EXPECT_FALSE(kit_.exit_code().has_value());
  // A handle that does not belong to a kit window is ignored.
  OnCloseRequest(0);  // not a window of the kit
  EXPECT_FALSE(kit_.exit_code().has_value());

  kit_.RequestClose("win1");
  // This request is dispatched by the activation loop and ends the program with 0, removing the
  // notification icon once.
  EXPECT_THROW(ACTIVATEWINDOW("win1"), ProcessExit);
  EXPECT_EQ(kit_.exit_code(), 0);
  EXPECT_EQ(kit_.CallsOf("RemoveNotifyIcon").size(), 1u);
}

TEST_F(WindowsTest, BrokenDefinitionsAreUsageErrorsThatSayWhatToDo) {
  struct Case {
    const char* what;
    // A plain function pointer works because each case's lambda captures nothing, so it converts.
    void (*steps)();
    const char* message;
  };
  const Case cases[] = {
      {"a control outside a window", [] { DEFINEOWNERBUTTON(Button("btn1")); },
       "Control btn1: no window is being defined"},
      {"a control defined twice",
       [] {
         DEFINEWINDOW(Window());
         DEFINEOWNERBUTTON(Button("btn1"));
         // The same name in another case, on another type of control, still counts as a duplicate.
         DEFINELABEL(Label("BTN1"));
       },
       "Control BTN1 of window win1 is already defined"},
      {"a second main window",
       [] {
         DEFINEWINDOW(Window());
         ENDWINDOW();
         DEFINEWINDOW(Window("win2"));
       },
       "Window win2: the main window win1 is already defined"},
      {"an end without a window", [] { ENDWINDOW(); }, "_ENDWINDOW: no window is being defined"},
      {"activating an unknown window", [] { ACTIVATEWINDOW("win9"); },
       "_ACTIVATEWINDOW: window win9 is not defined"},
      {"activating before the end",
       [] {
         DEFINEWINDOW(Window());
         ACTIVATEWINDOW("win1");
       },
       "window win1 is still being defined. End it with _ENDWINDOW first."},
      {"a method of an unknown window", [] { DOMETHOD("win9", "Center"); },
       "DOMETHOD: window win9 is not defined"},
      {"an unknown method",
       [] {
         DEFINEWINDOW(Window());
         DOMETHOD("win1", "Maximize");
       },
       "window win1 has no method Maximize. Use \"Center\" or \"Release\"."},
  };
  for (const Case& c : cases) {
    // The fixture's SetUp ran only once for the whole test, so each case resets the state and the
    // stop texts itself.
    SetUp();
    EXPECT_THAT(UsageError(c.steps), ::testing::HasSubstr(c.message)) << c.what;
  }
}

}  // namespace
}  // namespace kit
