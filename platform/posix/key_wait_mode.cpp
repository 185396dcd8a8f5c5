#include "platform/posix/key_wait_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// The terminal's settings from before the wait and those of the wait, with
// whether the wait's are in force and whether a wait is going on. Plain
// data, so that the signal handlers may use them.
struct termios saved_settings;
struct termios wait_settings;
volatile sig_atomic_t settings_changed = 0;
volatile sig_atomic_t waiting = 0;

// Async-signal-safe, as is everything below that a handler calls.
void RestoreTerminal() {
  if (settings_changed == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
  settings_changed = 0;
}

void TakeTheWaitModeAgain() {
  if (waiting == 0) return;
  settings_changed = 1;  // before the change: a signal in between restores harmlessly
  tcsetattr(STDIN_FILENO, TCSANOW, &wait_settings);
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

bool SetAction(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  return sigaction(signal_number, &action, previous) == 0;
}

// Lets the pending `signal_number` take its default action now.
void TakeDefaultAction(int signal_number, struct sigaction* handler) {
  SetAction(signal_number, SIG_DFL, handler);
  sigset_t just_it;
  sigemptyset(&just_it);
  sigaddset(&just_it, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &just_it, nullptr);
}

void RestoreTerminalAndEnd(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  TakeDefaultAction(signal_number, nullptr);
  errno = saved_errno;
}

// The stop of Ctrl+Z, with the shell's terminal put back while it lasts.
// The process stops inside TakeDefaultAction and carries on from there when
// it is continued. In a process group that no shell controls the kernel
// does not stop it, and the wait simply goes on.
void RestoreTerminalAndStop(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  struct sigaction this_handler {};
  TakeDefaultAction(signal_number, &this_handler);
  sigset_t just_it;
  sigemptyset(&just_it);
  sigaddset(&just_it, signal_number);
  sigprocmask(SIG_BLOCK, &just_it, nullptr);  // until the handler returns
  sigaction(signal_number, &this_handler, nullptr);
  TakeTheWaitModeAgain();
  errno = saved_errno;
}

void TakeTheWaitModeAgainOnContinue(int) {
  const int saved_errno = errno;
  TakeTheWaitModeAgain();
  errno = saved_errno;
}

// The handler that stands in for the default action of `signal_number`
// during the wait, or nullptr when the default action needs none.
void (*StandIn(int signal_number))(int) {
  if (signal_number == SIGTSTP) return RestoreTerminalAndStop;
  if (signal_number == SIGCONT) return TakeTheWaitModeAgainOnContinue;
  return EndsByDefault(signal_number) ? RestoreTerminalAndEnd : nullptr;
}

}  // namespace

KeyWaitMode::KeyWaitMode(const struct termios& settings) {
  static const bool restore_at_exit = std::atexit(RestoreTerminal) == 0;
  (void)restore_at_exit;
  for (int number = 1; number < NSIG; ++number) {
    void (*stand_in)(int) = StandIn(number);
    if (stand_in == nullptr) continue;
    struct sigaction& previous = previous_[number];
    if (sigaction(number, nullptr, &previous) != 0) continue;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) continue;
    installed_[number] = SetAction(number, stand_in, nullptr);
  }
  saved_settings = settings;
  wait_settings = settings;
  wait_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  wait_settings.c_cc[VMIN] = 1;
  wait_settings.c_cc[VTIME] = 0;
  waiting = 1;
  TakeTheWaitModeAgain();
}

KeyWaitMode::~KeyWaitMode() {
  // Before the signal actions go back, so that no signal finds the terminal
  // in the wait's mode, and no continue takes it again.
  waiting = 0;
  RestoreTerminal();
  for (int number = 1; number < NSIG; ++number) {
    if (installed_[number]) sigaction(number, &previous_[number], nullptr);
  }
}

}  // namespace platform
