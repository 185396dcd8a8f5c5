/*
 * Checks that the backend neither opens a display nor blocks when DISPLAY and WAYLAND_DISPLAY are
 * both unset. The stop box prints "title: text" to standard error, and the message drain prints
 * nothing and returns.
 */
#include <gdk/gdk.h>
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
  ::testing::internal::CaptureStderr();
  backend->ProcessPendingMessages();
  backend->ProcessPendingMessages();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // gtk_init_check fails without a display, so no default display should exist after the drain.
  EXPECT_EQ(gdk_display_get_default(), nullptr) << "the drain opened a display";
}

}  // namespace
}  // namespace kit
