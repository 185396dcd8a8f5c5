// For framework tests: a fresh framework state (KV_ON) over an empty
// variable store, with errors recorded by a hook that returns, and console
// output captured.
#ifndef ORBENTA_FRAMEWORK_TESTING_TEST_FIXTURE_H_
#define ORBENTA_FRAMEWORK_TESTING_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "framework/core/layout.h"
#include "framework/core/state.h"
#include "framework/procedures.h"
#include "runtime/console.h"
#include "runtime/error.h"
#include "runtime/evaluator.h"
#include "runtime/testing/test_hook.h"
#include "runtime/variables.h"

namespace kv {

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() : previous_console_(rt::SetConsole(&console_)) {
    RegisterOnce();
    rt::ClearVariables();
    KV_ON();
  }
  ~FrameworkTest() override {
    rt::SetConsole(previous_console_);
    rt::ClearVariables();
  }

  static rt::Value& Var(const VarName& name) { return StateVar(name); }
  // Evaluates a call text as generated code makes it, with every framework
  // procedure known by name.
  static rt::Value Run(std::string_view call_text) {
    RegisterOnce();
    return rt::Evaluate(call_text);
  }
  // Every framework procedure by name, and the message queue's seams, set
  // once per test program before its first test.
  static void RegisterOnce() {
    static const bool registered = (RegisterFrameworkProcedures(), true);
    (void)registered;
  }
  // Cell `cell` of row `row` of the framework table `table`.
  static rt::Value& Cell(const VarName& table, size_t row, int cell) {
    return Var(table).At(row).MutableAt(cell);
  }
  static void SetFlags(int flag, int flag2, int flag3);

  // The general code and subcode of the only error raised so far.
  std::string OnlyError() const;

  rt::RecordingHook hook_;
  rt::CapturedConsole console_;

 private:
  rt::Console* previous_console_;
};

inline void FrameworkTest::SetFlags(int flag, int flag2, int flag3) {
  rt::Assign(var::kFlag.text(), flag);
  rt::Assign(var::kFlag2.text(), flag2);
  rt::Assign(var::kFlag3.text(), flag3);
}

inline std::string FrameworkTest::OnlyError() const {
  if (hook_.errors().size() != 1) return std::to_string(hook_.errors().size()) + " errors";
  const rt::Error& error = hook_.errors().front();
  return std::to_string(error.gen_code) + "/" +
         (error.sub_code.is_number() ? rt::NumberText(error.sub_code.number()) : "?");
}

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_TESTING_TEST_FIXTURE_H_
