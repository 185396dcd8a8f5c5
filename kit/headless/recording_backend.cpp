#include "kit/headless/recording_backend.h"

#include "kit/native.h"

namespace kit::headless {

RecordingBackend::RecordingBackend() : previous_(UseBackend(this)) {}

RecordingBackend::~RecordingBackend() { UseBackend(previous_); }

void RecordingBackend::ShowStopBox(const std::string& text, const std::string& title) {
  calls_.push_back({"StopBox", {text, title}});
}

void RecordingBackend::ExitProcess(int code) {
  calls_.push_back({"Exit", {std::to_string(code)}});
  exit_code_ = code;
  throw ProcessExit{code};
}

std::string RecordingBackend::ExeFileName() {
  return exe_file_name_ ? *exe_file_name_ : native::ExeFileName();
}

void RecordingBackend::UnregisterHotKey(Handle window, int id) {
  calls_.push_back({"UnregisterHotKey", {std::to_string(window), std::to_string(id)}});
}

void RecordingBackend::DeleteFont(Handle font) {
  calls_.push_back({"DeleteFont", {std::to_string(font)}});
}

std::vector<Call> RecordingBackend::CallsOf(const std::string& operation) const {
  std::vector<Call> found;
  for (const Call& call : calls_) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

}  // namespace kit::headless
