// A backend without a window system that records every call, for tests.
//
// Boxes are recorded and closed at once. Ending the process is recorded and
// then thrown as ProcessExit, so a test can check what happened before it:
//   kit::headless::RecordingBackend kit;  // in use until destroyed
//   EXPECT_THROW(Fail(), kit::headless::ProcessExit);
//   EXPECT_EQ(kit.exit_code(), 1);
#ifndef ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_
#define ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_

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
  std::string operation;  // "StopBox", "Exit", "UnregisterHotKey", "DeleteFont"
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

  // What ExeFileName reports; the real program's path until set.
  void set_exe_file_name(std::string path) { exe_file_name_ = std::move(path); }

  const std::vector<Call>& calls() const { return calls_; }
  // The calls of one operation, in order.
  std::vector<Call> CallsOf(const std::string& operation) const;
  // The code of the recorded exit, if the process was ended.
  std::optional<int> exit_code() const { return exit_code_; }

 private:
  Backend* previous_;
  std::vector<Call> calls_;
  std::optional<std::string> exe_file_name_;
  std::optional<int> exit_code_;
};

}  // namespace kit::headless

#endif  // ORBENTA_KIT_HEADLESS_RECORDING_BACKEND_H_
