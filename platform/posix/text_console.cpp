#include "platform/text_console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/ansi_sequences.h"

namespace platform {
namespace {

// The terminal's settings from before the wait and whether they are to be
// put back. Plain data, so that a signal handler may use them.
struct termios saved_settings;
volatile sig_atomic_t settings_changed = 0;

// Async-signal-safe: runs from the signal handler and at exit.
void RestoreTerminal() {
  if (settings_changed == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
  settings_changed = 0;
}

// Whether the default action of `signal_number` ends the process: every
// signal but those that stop, continue or are ignored by default, and the
// two that no handler can catch.
bool EndsByDefault(int signal_number) {
  switch (signal_number) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return false;
    default:
      return true;
  }
}

void RestoreTerminalAndEnd(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  // The default action this handler stood in for ends the process once the
  // handler returns and the signal is unblocked.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
  errno = saved_errno;
}

// For as long as it lives, every signal that would end the program by its
// default action puts the terminal back first: a key such as Ctrl+C, a
// timer, a closed pipe, a fault. Signals the program handles itself or
// ignores are left alone.
class SignalsRestoreTerminal {
 public:
  SignalsRestoreTerminal() {
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndEnd;
    sigemptyset(&restore.sa_mask);
    for (int number = 1; number < NSIG; ++number) {
      if (!EndsByDefault(number)) continue;
      struct sigaction& previous = previous_[number];
      if (sigaction(number, nullptr, &previous) != 0) continue;
      if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) continue;
      installed_[number] = sigaction(number, &restore, nullptr) == 0;
    }
  }
  ~SignalsRestoreTerminal() {
    for (int number = 1; number < NSIG; ++number) {
      if (installed_[number]) sigaction(number, &previous_[number], nullptr);
    }
  }
  SignalsRestoreTerminal(const SignalsRestoreTerminal&) = delete;
  SignalsRestoreTerminal& operator=(const SignalsRestoreTerminal&) = delete;

 private:
  struct sigaction previous_[NSIG] {};
  bool installed_[NSIG] = {};
};

// One read of standard input into `buffer`, again when a signal handler of
// the program interrupted it. The bytes read, 0 at the end of the input or
// on an error.
size_t ReadInput(unsigned char* buffer, size_t length) {
  ssize_t got = 0;
  while ((got = read(STDIN_FILENO, buffer, length)) < 0 && errno == EINTR) {
  }
  return got > 0 ? static_cast<size_t>(got) : 0;
}

// The bytes of one key that follow its first byte arrive together with it;
// a byte that takes longer than this belongs to the next key.
constexpr int kSequenceGapMs = 50;
// The longest escape sequence read as one key; a stream of parameter bytes
// beyond it ends the wait all the same.
constexpr size_t kLongestSequence = 16;

// The next byte of the key being read, when one arrives within the gap.
bool NextByteOfKey(unsigned char* byte) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  while ((ready = poll(&input, 1, kSequenceGapMs)) < 0 && errno == EINTR) {
  }
  return ready > 0 && (input.revents & POLLIN) != 0 && ReadInput(byte, 1) == 1;
}

// Reads the rest of the escape sequence that began with ESC: a control
// sequence "ESC [ parameters final" (the Linux console's F1 to F5 send
// "ESC [ [ letter"), "ESC O letter" of the keypad and F1 to F4, or
// ESC with one more byte (a key pressed with Alt). An ESC that nothing
// follows is the Escape key itself.
void ReadRestOfEscapeSequence() {
  unsigned char byte = 0;
  if (!NextByteOfKey(&byte)) return;
  if (byte == 'O') {
    NextByteOfKey(&byte);
    return;
  }
  if (byte != '[') return;
  for (size_t length = 2; length < kLongestSequence; ++length) {
    if (!NextByteOfKey(&byte)) return;
    if (length == 2 && byte == '[') continue;
    if (byte >= 0x40 && byte <= 0x7E) return;  // the final byte
  }
}

// Reads the continuation bytes of a UTF-8 character whose lead byte is `lead`.
void ReadRestOfCharacter(unsigned char lead) {
  const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  unsigned char byte = 0;
  for (int i = 0; i < continuations && NextByteOfKey(&byte); ++i) {
  }
}

// Reads exactly one key press from a terminal without line mode: one byte,
// the whole escape sequence of an arrow or function key, or the bytes of
// one UTF-8 character. Keys typed ahead stay for the following waits.
void ReadOneKey() {
  unsigned char first = 0;
  if (ReadInput(&first, 1) != 1) return;
  if (first == 0x1B) {
    ReadRestOfEscapeSequence();
  } else if (first >= 0xC0) {
    ReadRestOfCharacter(first);
  }
}

// A terminal without line mode and echo, read one key at a time. Signal
// keys (Ctrl+C) keep their meaning.
void WaitForKeyPress(const struct termios& settings) {
  static const bool restore_at_exit = std::atexit(RestoreTerminal) == 0;
  (void)restore_at_exit;
  SignalsRestoreTerminal signals;
  struct termios raw = settings;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  saved_settings = settings;
  settings_changed = 1;  // before the change: a signal in between restores harmlessly
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ReadOneKey();
  RestoreTerminal();  // before the signal actions go back, so no signal finds it raw
}

}  // namespace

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
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &settings) == 0) {
    WaitForKeyPress(settings);
    return;
  }
  unsigned char byte = 0;
  ReadInput(&byte, 1);
}

}  // namespace platform
