/*
 * Records each window-system call made through the kit as an operation name with text arguments,
 * for tests to inspect. The constructor installs the object as the current backend and the
 * destructor puts back the one it replaced, so nested instances restore each other in reverse
 * order. Creating calls hand out increasing handles and remember names and sizes, which NameOf,
 * HandleOf and OuterSize look up later. A test can queue clicks, close requests and Escape
 * presses, which run only when the code under test enters RunMessageLoop or
 * ProcessPendingMessages. FailOn makes one chosen call fail once.
 */
#include "kit/headless/recording_backend.h"

#include "kit/events.h"
#include "kit/headless/settings_text.h"
#include "platform/this_process.h"
#include "runtime/error.h"

namespace kit::headless {

RecordingBackend::RecordingBackend() : previous_(UseBackend(this)) {}

RecordingBackend::~RecordingBackend() { UseBackend(previous_); }

bool RecordingBackend::Record(Call call) {
  // A call fails when its operation and first argument match the armed failure; a call without
  // arguments never does. The failing call is still recorded, and the failure is cleared so it
  // fires once.
  const bool fails = failure_ && failure_->operation == call.operation && !call.args.empty() &&
                     call.args.front() == failure_->args.front();
  calls_.push_back(std::move(call));
  if (!fails) return true;
  failure_.reset();
  rt::Error error;
  error.subsystem = "KIT";
  error.gen_code = rt::kGenCreate;
  error.description = "Window system refused the call";
  error.operation = calls_.back().operation;
  error.args = {calls_.back().args.front()};
  // The error names the failed operation and its first argument; the caller then gets false and
  // returns its own failure value, such as a 0 handle.
  rt::RaiseError(error);
  return false;
}

Handle RecordingBackend::NewHandle(const std::string& name, Size size) {
  // One counter serves windows, controls and fonts, so no two handles are equal.
  const Handle handle = ++last_handle_;
  names_[handle] = name;
  sizes_[handle] = size;
  return handle;
}

std::string RecordingBackend::NameOf(Handle handle) const {
  const auto found = names_.find(handle);
  // A handle without a name, such as a font's, is shown as its number.
  return found != names_.end() ? found->second : std::to_string(handle);
}

Handle RecordingBackend::HandleOf(const std::string& name) const {
  // This is a linear search; an unknown name gives 0, which OnCommand and OnCloseRequest then
  // receive.
  for (const auto& [handle, known] : names_) {
    if (known == name) return handle;
  }
  return 0;
}

void RecordingBackend::ShowStopBox(const std::string& text, const std::string& title) {
  Record({"StopBox", {text, title}});
}

void RecordingBackend::ExitProcess(int code) {
  // Recorded directly rather than through Record, so FailOn cannot make exiting fail; the throw
  // unwinds the code under test as a real exit would end it.
  calls_.push_back({"Exit", {std::to_string(code)}});
  exit_code_ = code;
  throw ProcessExit{code};
}

std::string RecordingBackend::ExeFileName() {
  return exe_file_name_ ? *exe_file_name_ : platform::ExeFileName();
}

void RecordingBackend::UnregisterHotKey(Handle window, int id) {
  Record({"UnregisterHotKey", {std::to_string(window), std::to_string(id)}});
}

void RecordingBackend::DeleteFont(Handle font) { Record({"DeleteFont", {std::to_string(font)}}); }

Handle RecordingBackend::CreateMainWindow(const WindowSpec& spec) {
  if (!Record({"CreateMainWindow", SettingsText(spec)})) return 0;
  return NewHandle(spec.name, {spec.width, spec.height});
}

Handle RecordingBackend::MakeFont(const FontSpec& font) {
  const std::string text = FontText(font);
  if (!Record({"MakeFont", {text}})) return 0;
  const Handle handle = ++last_handle_;
  fonts_[handle] = text;
  return handle;
}

Handle RecordingBackend::CreateImage(Handle window, const ImageSpec& spec) {
  if (!Record({"CreateImage", SettingsText(spec, NameOf(window))})) return 0;
  return NewHandle(spec.name);
}

Handle RecordingBackend::CreateLabel(Handle window, const LabelSpec& spec, Handle font) {
  // fonts_ gives the text MakeFont recorded for the handle, so a label's record names its font by
  // its settings.
  if (!Record({"CreateLabel", SettingsText(spec, NameOf(window), fonts_[font])})) return 0;
  return NewHandle(spec.name);
}

Handle RecordingBackend::CreateOwnerButton(Handle window, const OwnerButtonSpec& spec,
                                           Handle font) {
  if (!Record({"CreateOwnerButton", SettingsText(spec, NameOf(window), fonts_[font])})) return 0;
  return NewHandle(spec.name);
}

Size RecordingBackend::OuterSize(Handle window) {
  const auto found = sizes_.find(window);
  // A handle never issued gives a default Size.
  return found != sizes_.end() ? found->second : Size{};
}

void RecordingBackend::MoveWindow(Handle window, int x, int y) {
  Record({"MoveWindow", {NameOf(window), std::to_string(x), std::to_string(y)}});
}

void RecordingBackend::ShowWindow(Handle window) {
  // The window becomes the active one only if showing it did not fail.
  if (Record({"ShowWindow", {NameOf(window)}})) active_ = window;
}

void RecordingBackend::RemoveNotifyIcon(Handle window) {
  Record({"RemoveNotifyIcon", {NameOf(window)}});
}

void RecordingBackend::RunMessageLoop() {
  Record({"MessageLoop", {}});
  PlayScript();
}

void RecordingBackend::ProcessPendingMessages() {
  Record({"ProcessMessages", {}});
  PlayScript();
}

int RecordingBackend::ShellExecuteFile(Handle owner, const std::string& operation,
                                       const std::string& file, const std::string& parameters,
                                       const std::string& folder, int show) {
  // The file first, so that a failure can be injected for one file.
  if (!Record({"ShellExecuteFile",
               {file, NameOf(owner), operation, parameters, folder, std::to_string(show)}})) {
    return 0;
  }
  return shell_result_;
}

void RecordingBackend::Click(const std::string& control) {
  script_.push_back({Event::Kind::kClick, control});
}

void RecordingBackend::RequestClose(const std::string& window) {
  script_.push_back({Event::Kind::kClose, window});
}

void RecordingBackend::PressEscape() { script_.push_back({Event::Kind::kEscapeDown, ""}); }

void RecordingBackend::ReleaseEscape() { script_.push_back({Event::Kind::kEscapeUp, ""}); }

void RecordingBackend::FailOn(std::string operation, std::string first_arg) {
  failure_ = Call{std::move(operation), {std::move(first_arg)}};
}

void RecordingBackend::PlayScript() {
  while (!script_.empty()) {
    // The event is copied before pop_front, which destroys the front element; events queued by the
    // handlers run in this same loop.
    const Event event = script_.front();
    script_.pop_front();
    switch (event.kind) {
      case Event::Kind::kClick:
        OnCommand(HandleOf(event.target));
        break;
      case Event::Kind::kClose:
        OnCloseRequest(HandleOf(event.target));
        break;
      case Event::Kind::kEscapeDown:
        escape_down_ = true;
        break;
      case Event::Kind::kEscapeUp:
        escape_down_ = false;
        break;
    }
  }
}

// Matching calls come back as copies in the order they were made.
std::vector<Call> RecordingBackend::CallsOf(const std::string& operation) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

}  // namespace kit::headless
