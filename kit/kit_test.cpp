/*
 * Tests of the kit procedures against a recording backend, which the fixture puts in use for each
 * test and takes out when the test ends. SetUp also empties the kit state, so slots from one test
 * do not leak into the next.
 */
#include "kit/kit.h"

#include <gtest/gtest.h>

#include "kit/file_path.h"
#include "kit/headless/recording_backend.h"

namespace kit {
namespace {

using headless::Call;
using headless::ProcessExit;
using headless::RecordingBackend;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { GetState() = State{}; }
  RecordingBackend backend_;
};

TEST_F(KitTest, EraseFontDeletesTheSlotsFontAndClearsTheSlot) {
  // Slots read as type, handle, parent, id. Slot 2 is a font with handle 22, so erasing it records
  // DeleteFont with "22".
  GetState().controls = {{"WINDOW", 11, 0, 1}, {"FONT", 22, 11, 2}};
  ERASEFONTDEF(2);
  ERASEFONTDEF(0);  // outside the table: nothing
  ERASEFONTDEF(3);
  EXPECT_EQ(backend_.calls(), (std::vector<Call>{{"DeleteFont", {"22"}}}));
  EXPECT_EQ(GetState().controls[1].type, "");
  EXPECT_EQ(GetState().controls[1].handle, 0u);
  EXPECT_EQ(GetState().controls[0].type, "WINDOW");
}

TEST_F(KitTest, ReleaseHotKeyUnregistersItAndClearsOnlyItsSlot) {
  // Two hot keys of window 11 with ids 7 and 8, so matching on the id as well as the window leaves
  // the second.
  GetState().controls = {{"HOTKEY", 5, 11, 7}, {"HOTKEY", 6, 11, 8}};
  RELEASEHOTKEY(11, 7);
  EXPECT_EQ(backend_.calls(), (std::vector<Call>{{"UnregisterHotKey", {"11", "7"}}}));
  EXPECT_EQ(GetState().controls[0].type, "");
  EXPECT_EQ(GetState().controls[1].type, "HOTKEY");
}

TEST_F(KitTest, StopBoxAndExitReachTheBackend) {
  MSGSTOP("text", "Runtime Error");
  EXPECT_THROW(EXITPROCESS(1), ProcessExit);
  EXPECT_EQ(backend_.calls(),
            (std::vector<Call>{{"StopBox", {"text", "Runtime Error"}}, {"Exit", {"1"}}}));
  EXPECT_EQ(backend_.exit_code(), 1);
}

TEST_F(KitTest, FilePathOfTheProgramNamesItsFolder) {
  backend_.set_exe_file_name(NativePathStyle() == PathStyle::kPosix ? "/opt/Orb/orbenta"
                                                                    : "C:\\Orb\\orbenta.exe");
  EXPECT_EQ(CFILEPATH(GETEXEFILENAME()),
            NativePathStyle() == PathStyle::kPosix ? "/opt/Orb" : "C:\\ORB");
}

}  // namespace
}  // namespace kit
