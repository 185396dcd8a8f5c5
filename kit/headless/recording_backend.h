// A backend without a window system that records every call, for tests.
//
// Boxes are recorded and closed at once. Ending the process is recorded and
// then thrown as ProcessExit, so a test can check what happened before it:
//   kit::headless::RecordingBackend kit;  // in use until destroyed
//   EXPECT_THROW(Fail(), kit::headless::ProcessExit);
//   EXPECT_EQ(kit.exit_code(), 1);
//
// Windows and controls get handles 1, 2, 3, ... in the order they are made
// and are recorded by name, with their settings as "key=value" texts. A test
// drives the user's side through a script of events that the message loop
// (and the message drain) plays in order, through the kit's event handler:
//   kit.Click("btn2");
//   kit.PressEscape();
//   kit.RequestClose("win1");   // ignored: Escape is down
//   kit.ReleaseEscape();
//   kit.RequestClose("win1");   // ends the process with 0
// The loop returns once the script has run out. Queries (screen and window
// sizes, the active window, the Escape key, the program path) are answered
// and not recorded.
#ifndef ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_
#define ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend.h"

namespace kit::headless {

// Thrown where the process would end.
struct ProcessExit {
  int code;
};

// One recorded call: the backend operation and its arguments as texts.
struct Call {
  std::string operation;  // "StopBox", "Exit", "CreateLabel", "MoveWindow", ...
  std::vector<std::string> args;

  bool operator==(const Call&) const = default;
};

class RecordingBackend : public Backend {
 public:
  // Puts itself in use; the destructor puts the previous backend back.
  RecordingBackend();
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  void ShowStopBox(const std::string& text, const std::string& title) override;
  [[noreturn]] void ExitProcess(int code) override;
  std::string ExeFileName() override;
  void UnregisterHotKey(Handle window, int id) override;
  void DeleteFont(Handle font) override;

  Handle CreateMainWindow(const WindowSpec& spec) override;
  Handle MakeFont(const FontSpec& font) override;
  Handle CreateImage(Handle window, const ImageSpec& spec) override;
  Handle CreateLabel(Handle window, const LabelSpec& spec, Handle font) override;
  Handle CreateOwnerButton(Handle window, const OwnerButtonSpec& spec, Handle font) override;
  Size ScreenSize() override { return screen_; }
  Size OuterSize(Handle window) override;
  void MoveWindow(Handle window, int x, int y) override;
  void ShowWindow(Handle window) override;
  void RemoveNotifyIcon(Handle window) override;
  void RunMessageLoop() override;
  void ProcessPendingMessages() override;
  bool EscapeKeyDown() override { return escape_down_; }
  Handle ActiveWindow() override { return active_; }
  int ShellExecuteFile(Handle owner, const std::string& operation, const std::string& file,
                       const std::string& parameters, const std::string& folder, int show) override;

  // What ExeFileName reports; the real program's path until set.
  void set_exe_file_name(std::string path) { exe_file_name_ = std::move(path); }
  // The screen's size; 1024 by 768 until set.
  void set_screen_size(Size size) { screen_ = size; }
  // What ShellExecuteFile answers; 42 (started) until set.
  void set_shell_result(int result) { shell_result_ = result; }

  // Script events, played in order by the message loop and the drain.
  void Click(const std::string& control);
  void RequestClose(const std::string& window);
  void PressEscape();
  void ReleaseEscape();

  // Makes the next recorded call of `operation` whose first argument is
  // `first_arg` raise a run-time error through the error hook, as a window
  // system that refuses the call would; the call then answers 0.
  void FailOn(std::string operation, std::string first_arg);

  const std::vector<Call>& calls() const { return calls_; }
  // The calls of one operation, in order.
  std::vector<Call> CallsOf(const std::string& operation) const;
  // The code of the recorded exit, if the process was ended.
  std::optional<int> exit_code() const { return exit_code_; }

 private:
  struct Event {
    enum class Kind { kClick, kClose, kEscapeDown, kEscapeUp } kind;
    std::string target;
  };

  // Records `call`; false when an injected failure was raised for it.
  bool Record(Call call);
  Handle NewHandle(const std::string& name, Size size = {});
  std::string NameOf(Handle handle) const;
  Handle HandleOf(const std::string& name) const;
  void PlayScript();

  Backend* previous_;
  std::vector<Call> calls_;
  std::optional<std::string> exe_file_name_;
  std::optional<int> exit_code_;
  Size screen_{1024, 768};
  int shell_result_ = 42;
  bool escape_down_ = false;
  Handle active_ = 0;
  Handle last_handle_ = 0;
  std::map<Handle, std::string> names_;
  std::map<Handle, Size> sizes_;
  std::map<Handle, std::string> fonts_;
  std::deque<Event> script_;
  std::optional<Call> failure_;  // operation and first argument to fail on
};

}  // namespace kit::headless

#endif  // ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_
