#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/backend.h"

namespace kit {
namespace {

TEST(GtkBackend, WithoutADisplayTheStopBoxTextGoesToStandardError) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::unique_ptr<Backend> backend = MakeNativeBackend();
  ::testing::internal::CaptureStderr();
  backend->ShowStopBox("Error BASE/1132  Bound error", "Runtime Error");
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Runtime Error: Error BASE/1132  Bound error\n"), std::string::npos)
      << printed;
}

TEST(GtkBackend, WithoutADisplayTheMessageDrainReturnsAtOnce) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::unique_ptr<Backend> backend = MakeNativeBackend();
  backend->ProcessPendingMessages();
  backend->ProcessPendingMessages();
}

}  // namespace
}  // namespace kit
