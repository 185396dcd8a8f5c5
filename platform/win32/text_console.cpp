#include "platform/text_console.h"

#include <windows.h>

#include "platform/ansi_sequences.h"

namespace platform {
namespace {

// A standard handle, or null when the program has none (a GUI program
// started without a console and without redirection).
HANDLE StandardHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Writes all of `bytes`: to a console through WriteConsoleA, to anything
// else through WriteFile. Gives up at the first write that takes nothing.
void WriteAll(HANDLE out, std::string_view bytes) {
  const bool console = IsConsole(out);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(bytes.size());
    const BOOL ok = console ? WriteConsoleA(out, bytes.data(), length, &written, nullptr)
                            : WriteFile(out, bytes.data(), length, &written, nullptr);
    if (!ok || written == 0) return;
    bytes.remove_prefix(written);
  }
}

// Keys that a console reports on their own but that type nothing.
bool IsModifierKey(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SetTextAttribute(TextAttribute attribute) {
  HANDLE out = StandardHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr) return;
  if (IsConsole(out)) {
    SetConsoleTextAttribute(out, attribute);
  } else {
    WriteAll(out, AnsiColorSequence(attribute));
  }
}

void ClearScreen() {
  HANDLE out = StandardHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out, &info)) {
    WriteAll(out, kAnsiClearScreen);
    return;
  }
  // The whole buffer, in the colour set last, as the screen of a DOS console.
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(out, ' ', cells, home, &done);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(out, home);
}

void WriteText(std::string_view text) {
  HANDLE out = StandardHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr) WriteAll(out, text);
}

void WaitForKey() {
  HANDLE in = StandardHandle(STD_INPUT_HANDLE);
  if (in == nullptr) return;
  if (IsConsole(in)) {
    // Console input events come whatever the line and echo modes are, so
    // nothing is changed that would need restoring. Key releases, mouse,
    // focus and size events are passed over.
    INPUT_RECORD record{};
    DWORD read = 0;
    while (ReadConsoleInputA(in, &record, 1, &read) && read == 1) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      if (record.EventType == KEY_EVENT && key.bKeyDown && !IsModifierKey(key.wVirtualKeyCode)) {
        return;
      }
    }
    return;
  }
  // A pipe or a file: one byte, or its end or an error, ends the wait.
  char byte = 0;
  DWORD read = 0;
  ReadFile(in, &byte, 1, &read, nullptr);
}

}  // namespace platform
