#include "platform/text_console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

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

// The signals that end the program by default and that a user or the
// system sends to a program waiting at a terminal.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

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

// For as long as it lives, the ending signals that are left to their default
// action put the terminal back first. Signals the program handles itself or
// ignores are left alone.
class SignalsRestoreTerminal {
 public:
  SignalsRestoreTerminal() {
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndEnd;
    sigemptyset(&restore.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction& previous = previous_[i];
      if (sigaction(kEndingSignals[i], nullptr, &previous) != 0) continue;
      if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) continue;
      installed_[i] = sigaction(kEndingSignals[i], &restore, nullptr) == 0;
    }
  }
  ~SignalsRestoreTerminal() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      if (installed_[i]) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
  }
  SignalsRestoreTerminal(const SignalsRestoreTerminal&) = delete;
  SignalsRestoreTerminal& operator=(const SignalsRestoreTerminal&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)]{};
  bool installed_[std::size(kEndingSignals)] = {};
};

// One read of standard input into `buffer`, again when a signal handler of
// the program interrupted it. The bytes are not used.
void ReadInput(unsigned char* buffer, size_t length) {
  while (read(STDIN_FILENO, buffer, length) < 0 && errno == EINTR) {
  }
}

// A terminal without line mode and echo gives what one key press sends as
// one read: a letter, a UTF-8 character, the escape sequence of an arrow or
// function key. Signal keys (Ctrl+C) keep their meaning.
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
  unsigned char key[32];
  ReadInput(key, sizeof key);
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
