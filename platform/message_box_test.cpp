#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/testing/scratch_folder.h"

namespace platform {
namespace {

// Boxes are counted per process, so the scripted answers are checked in one
// test, in order.
TEST(MessageBoxTest, ScriptedAnswersInTurnAndEveryBoxLogged) {
  const testing::ScratchFolder scratch;
  const std::string log = scratch.File("boxes");
  setenv("ORB_MESSAGE_BOX_LOG", log.c_str(), 1);
  setenv("ORB_MESSAGE_BOX_ANSWERS", "6,1", 1);
  EXPECT_EQ(ShowMessageBox("Sure?", "Caption", kMbYesNo | kMbIconExclamation), kIdYes);
  EXPECT_EQ(ShowMessageBox("Done.", "", kMbOk), kIdOk);
  EXPECT_EQ(ShowMessageBox("Again?", "Caption", kMbYesNo), 0);  // list used up

  // No display and no script: the box cannot be shown.
  unsetenv("ORB_MESSAGE_BOX_ANSWERS");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(ShowMessageBox("Sure?", "Caption", kMbYesNo), 0);
  unsetenv("ORB_MESSAGE_BOX_LOG");

  std::ifstream in(log);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "0x34\tCaption\tSure?\n0x0\t\tDone.\n0x4\tCaption\tAgain?\n0x4\tCaption\tSure?\n");
}

}  // namespace
}  // namespace platform
