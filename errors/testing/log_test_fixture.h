// A fresh error module for each test: a scratch folder for the log,
// the recording kit, a fixed clock (03/07/26 09:05:03) and the error
// module's procedures registered.
#ifndef ORBENTA_ERRORS_TESTING_LOG_TEST_FIXTURE_H_
#define ORBENTA_ERRORS_TESTING_LOG_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "errors/procedures.h"
#include "kit/headless/recording_backend.h"
#include "kit/state.h"
#include "platform/testing/scratch_folder.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/procedures.h"
#include "runtime/variables.h"

namespace errors {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Variables and procedures are cleared before the error procedures are registered, so each
    // test starts with only those.
    rt::ClearVariables();
    rt::ClearProcedures();
    RegisterErrorProcedures();
    // The state is replaced whole before the log switches are set, so no setting carries over from
    // another test.
    kit::GetState() = kit::State{};
    kit::GetState().ErrorLogEnabled = true;
    kit::GetState().ErrorLogFile = log_path_;
    // 9 h 5 min 3 s is 32,703 seconds, so the time of day is 32,703,000 milliseconds. The previous
    // source is kept for TearDown to restore.
    previous_clock_ = rt::SetClockSource(rt::FixedClock(
        rt::LocalTime{rt::Date::FromYmd(2026, 3, 7), (9 * 3600 + 5 * 60 + 3) * 1000}));
  }

  void TearDown() override {
    rt::SetClockSource(previous_clock_);
    // A test may install an error hook; it is dropped here so it cannot answer errors in the next
    // test.
    rt::SetErrorHook(nullptr);
  }

  std::string ReadLog() const {
    // Read in binary so the CR LF line ends reach the comparison unchanged.
    std::ifstream in(log_path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool LogExists() const { return std::filesystem::exists(log_path_); }

  // What a new log begins with: head, heading and rule.
  static std::string Head() {
    return "<HTML><HEAD><TITLE>Runtime Errorlog File<br></TITLE></HEAD>"
           "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;color: "
           "#000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;font-weight: "
           "bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;color: #cc0000;"
           "font-size: 110%;}.normaltext{font-family: sans-serif;font-size: 100%;color: #000000;"
           "font-weight: normal;text-transform: none;text-decoration: none;}</style>"
           "<BODY>\r\n"
           "<H1 Align=Center>Runtime Errorlog File<br></H1><BR>\r\n"
           "<HR>\r\n";
  }

  kit::headless::RecordingBackend kit_;
  platform::testing::ScratchFolder scratch_;
  // Members start in declaration order, so scratch_ exists before its path and file name are
  // taken. log_path_ is set before SetUp reads it.
  std::filesystem::path folder_ = scratch_.path();
  std::string log_path_ = scratch_.File("ErrorLog.htm");
  rt::ClockSource previous_clock_;
};

}  // namespace errors

#endif  // ORBENTA_ERRORS_TESTING_LOG_TEST_FIXTURE_H_
