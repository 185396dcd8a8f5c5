/*
 * Writes text, ANSI color sequences and the clear-screen sequence to stdout, and waits for one key
 * press.
 */
#include "platform/text_console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ansi_sequences.h"
#include "platform/posix/key_reader.h"
#include "platform/posix/key_wait_mode.h"

namespace platform {

void SetTextAttribute(TextAttribute attribute) {
  std::fputs(AnsiColorSequence(attribute).c_str(), stdout);
}

void ClearScreen() {
  std::fwrite(kAnsiClearScreen.data(), 1, kAnsiClearScreen.size(), stdout);
  std::fflush(stdout);
}

void WriteText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void WaitForKey() {
  std::fflush(stdout);
  struct termios settings {};
  // On a terminal whose settings can be read, mode lives through the single key read. Otherwise,
  // as with piped input, one byte is read.
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0) {
    const KeyWaitMode mode(settings);
    ReadOneKey();
    return;
  }
  ReadOneByte();
}

}  // namespace platform
