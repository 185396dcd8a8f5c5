// The terminal mode of the wait for a key, and the signals around it.
#ifndef ORBENTA_PLATFORM_POSIX_KEY_WAIT_MODE_H_
#define ORBENTA_PLATFORM_POSIX_KEY_WAIT_MODE_H_

#include <signal.h>
#include <termios.h>

namespace platform {

// For as long as it lives, the terminal of standard input is read without
// line mode and without echo, one byte at a time; signal keys (Ctrl+C)
// keep their meaning. `settings` are the terminal's settings before, which
// it puts back when it ends, and also:
// - before the program ends by any signal whose default action ends it
//   (hang-up, interrupt, terminate, alarm, a closed pipe, the user signals
//   and the others of that kind) while left to that action, and at exit;
// - before the program stops for Ctrl+Z (SIGTSTP left to its default
//   action), taking the wait's mode again once it is continued; after any
//   other stop the wait's mode is taken again on SIGCONT.
// Signals the program handles itself or ignores are left alone. One at a
// time, on the thread that reads the keys.
class KeyWaitMode {
 public:
  explicit KeyWaitMode(const struct termios& settings);
  ~KeyWaitMode();
  KeyWaitMode(const KeyWaitMode&) = delete;
  KeyWaitMode& operator=(const KeyWaitMode&) = delete;

 private:
  // The signals' actions from before, put back at the end.
  struct sigaction previous_[NSIG] {};
  bool installed_[NSIG] = {};
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_KEY_WAIT_MODE_H_
