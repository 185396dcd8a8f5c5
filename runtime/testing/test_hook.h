// For tests: installs an error hook that records every error and answers
// with a chosen value, and puts the previous hook back when it goes.
#ifndef ORBENTA_RUNTIME_TESTING_TEST_HOOK_H_
#define ORBENTA_RUNTIME_TESTING_TEST_HOOK_H_

#include <utility>
#include <vector>

#include "runtime/error.h"

namespace rt {

class RecordingHook {
 public:
  explicit RecordingHook(Value answer = Value())
      : answer_(std::move(answer)), previous_(SetErrorHook([this](const Error& error) {
          errors_.push_back(error);
          return answer_;
        })) {}
  ~RecordingHook() { SetErrorHook(std::move(previous_)); }
  RecordingHook(const RecordingHook&) = delete;
  RecordingHook& operator=(const RecordingHook&) = delete;

  const std::vector<Error>& errors() const { return errors_; }
  void set_answer(Value answer) { answer_ = std::move(answer); }
  void clear() { errors_.clear(); }

 private:
  Value answer_;
  std::vector<Error> errors_;
  ErrorHook previous_;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_TESTING_TEST_HOOK_H_
