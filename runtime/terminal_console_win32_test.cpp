// The terminal console on a real Windows console, read back from its screen
// buffer and fed through its input buffer; then with a pipe as standard
// input and with no console at all. The program makes a console of its own,
// so it runs the same however it was started.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/console.h"

namespace rt {
namespace {

class WindowsConsoleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
  }

  void SetUp() override {
    out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    in_ = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(out_, &mode));
    ASSERT_TRUE(GetConsoleMode(in_, &mode));
  }

  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, out_);
    SetStdHandle(STD_INPUT_HANDLE, in_);
  }

  // `count` cells of row `row` from column 0: their characters and attributes.
  std::string Characters(SHORT row, DWORD count) const {
    std::string text(count, '\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(out_, text.data(), count, COORD{0, row}, &read);
    text.resize(read);
    return text;
  }
  std::vector<WORD> Attributes(SHORT row, DWORD count) const {
    std::vector<WORD> attributes(count);
    DWORD read = 0;
    ReadConsoleOutputAttribute(out_, attributes.data(), count, COORD{0, row}, &read);
    attributes.resize(read);
    return attributes;
  }

  static INPUT_RECORD Key(WORD virtual_key, char typed, bool down) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.uChar.AsciiChar = typed;
    return record;
  }

  HANDLE out_ = nullptr;
  HANDLE in_ = nullptr;
};

TEST_F(WindowsConsoleTest, TheTraceColourAndClearingReachTheScreenBuffer) {
  ConsoleWrite("text from before");
  ConsoleSetColor("BG+/RB");
  ConsoleClear();
  ConsoleWriteLine(" Creating New Server...");
  ConsoleWriteLine(" SERVER NAME                : Server1");

  constexpr WORD kBrightCyanOnMagenta = 0x5B;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &info));
  EXPECT_EQ(info.wAttributes, kBrightCyanOnMagenta);
  EXPECT_EQ(info.dwCursorPosition.Y, 2);
  EXPECT_EQ(info.dwCursorPosition.X, 37);
  const DWORD width = static_cast<DWORD>(info.dwSize.X);
  EXPECT_EQ(Characters(0, width), std::string(width, ' ')) << "the old text was not cleared";
  EXPECT_EQ(Characters(1, 23), " Creating New Server...");
  EXPECT_EQ(Characters(2, 37), " SERVER NAME                : Server1");
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    const std::vector<WORD> attributes = Attributes(row, width);
    ASSERT_EQ(attributes, std::vector<WORD>(width, kBrightCyanOnMagenta)) << "row " << row;
  }
}

TEST_F(WindowsConsoleTest, AKeyPressEndsTheWaitAndOnlyItIsConsumed) {
  ASSERT_TRUE(FlushConsoleInputBuffer(in_));
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  focus.Event.FocusEvent.bSetFocus = TRUE;
  const INPUT_RECORD events[] = {
      focus,
      Key(VK_RETURN, '\r', false),  // the release of the key that started the program
      Key(VK_SHIFT, 0, true),
      Key('X', 'X', true),
      Key('Y', 'y', true),
  };
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputA(in_, events, static_cast<DWORD>(std::size(events)), &written));
  ASSERT_EQ(written, std::size(events));

  ConsoleWaitKey();

  // Only the key after the one that ended the wait is left.
  INPUT_RECORD left[8] = {};
  DWORD read = 0;
  ASSERT_TRUE(PeekConsoleInputA(in_, left, 8, &read));
  ASSERT_EQ(read, 1u);
  EXPECT_EQ(left[0].EventType, KEY_EVENT);
  EXPECT_EQ(left[0].Event.KeyEvent.uChar.AsciiChar, 'y');
}

TEST_F(WindowsConsoleTest, APipeEndsTheWaitAtOneByteOrAtItsEnd) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  SetStdHandle(STD_INPUT_HANDLE, reader);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(writer, "ab", 2, &written, nullptr));
  ConsoleWaitKey();
  char left = 0;
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(reader, &left, 1, &read, nullptr));
  EXPECT_EQ(left, 'b');
  CloseHandle(writer);
  ConsoleWaitKey();  // the end of the input ends it too
  CloseHandle(reader);
}

// With no standard handles the console the program still has is left
// alone: the key waiting in it stays unread, its screen as it was.
TEST_F(WindowsConsoleTest, WithoutAConsoleNothingWaits) {
  ASSERT_TRUE(FlushConsoleInputBuffer(in_));
  const INPUT_RECORD key = Key('Z', 'z', true);
  DWORD written = 0;
  ASSERT_TRUE(WriteConsoleInputA(in_, &key, 1, &written));
  ConsoleSetColor("W/N");
  ConsoleClear();
  ConsoleWriteLine("on the screen");
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &before));

  SetStdHandle(STD_INPUT_HANDLE, nullptr);
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  ConsoleSetColor("BG+/RB");
  ConsoleClear();
  ConsoleWriteLine("nowhere to show");
  ConsoleWaitKey();

  INPUT_RECORD left[2] = {};
  DWORD read = 0;
  ASSERT_TRUE(PeekConsoleInputA(in_, left, 2, &read));
  ASSERT_EQ(read, 1u) << "the wait read the console";
  EXPECT_EQ(left[0].Event.KeyEvent.uChar.AsciiChar, 'z');
  CONSOLE_SCREEN_BUFFER_INFO after{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out_, &after));
  EXPECT_EQ(after.wAttributes, before.wAttributes);
  EXPECT_EQ(after.dwCursorPosition.X, before.dwCursorPosition.X);
  EXPECT_EQ(after.dwCursorPosition.Y, before.dwCursorPosition.Y);
  EXPECT_EQ(Characters(1, 13), "on the screen");
}

}  // namespace
}  // namespace rt
