// The terminal console's wait for a key where a user meets it: on a real
// pseudo-terminal, and with a pipe or a file as standard input. Each wait
// runs in a child process whose standard input that is, so a wait that does
// not end fails the test instead of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/testing/scratch_folder.h"
#include "runtime/console.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

// Neither an exit code (0 to 255) nor 128 plus a signal, so a hang is never mistaken for an
// ending.
constexpr int kHung = -1;
constexpr auto kPatience = std::chrono::seconds(10);

// The exit code of `child`, 128 + the signal that ended it, or kHung when
// it has not ended within kPatience (it is killed then).
int Outcome(pid_t child) {
  // Polls every 5 ms without blocking, so a child that never ends costs kPatience instead of
  // stalling the run.
  const auto deadline = Clock::now() + kPatience;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      // Killed and then reaped, so no zombie is left behind for the next case.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return kHung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // For example, a child ended by SIGINT (2) gives 130.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for a key on the terminal console, then reads what standard input
// still holds and exits with 0 when it is `rest` (checked only when not
// null), else 1.
[[noreturn]] void WaitThenExpect(const char* rest) {
  // "waiting" before the wait and "done" after it let the parent see that the wait began, and
  // whether anything was echoed between them.
  ConsoleWrite("waiting");
  ConsoleWaitKey();
  ConsoleWrite("done");
  // _exit skips stdio's flush at exit, so buffered output is pushed out here.
  std::fflush(stdout);
  if (rest != nullptr) {
    char left[8] = {};
    // One read of up to 8 bytes; a read of 0 bytes or an error compares as the empty text.
    const ssize_t read_back = read(STDIN_FILENO, left, sizeof left);
    if (std::string(left, read_back > 0 ? static_cast<size_t>(read_back) : 0) != rest) _exit(1);
  }
  // _exit, so the child runs no atexit handlers or static destructors of the test process.
  _exit(0);
}

bool SameSettings(const termios& a, const termios& b) {
  // Compares input, output and local modes and the control characters; c_cflag and the speeds are
  // not compared.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Everything the terminal shows of the child's output so far.
std::string Drain(int master) {
  std::string shown;
  pollfd ready{master, POLLIN, 0};
  char buffer[256];
  // Reads until 50 ms pass with no data; a read of 0 bytes or an error ends it as well.
  while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<size_t>(n));
  }
  return shown;
}

// The terminal's settings once it has left line mode, or after kPatience.
termios SettingsOnceRaw(int terminal) {
  termios settings{};
  const auto deadline = Clock::now() + kPatience;
  // Stops when line mode is left, when tcgetattr fails or at the deadline, and callers check the
  // flags themselves, so a wait that never leaves line mode fails an expectation instead of
  // hanging.
  while (tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ICANON) != 0 &&
         Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return settings;
}

TEST(TerminalConsole, AKeyEndsTheWaitWithoutEchoAndTheTerminalIsRestoredHoweverItEnds) {
  const struct {
    const char* what;
    std::function<void(int master, pid_t child)> end;
    int outcome;
  } cases[] = {
      {"one key, no Enter", [](int master, pid_t) { ASSERT_EQ(write(master, "x", 1), 1); }, 0},
      {"an arrow key's sequence",
       [](int master, pid_t) { ASSERT_EQ(write(master, "\x1b[A", 3), 3); }, 0},
      {"Ctrl+C", [](int master, pid_t) { ASSERT_EQ(write(master, "\x03", 1), 1); }, 128 + SIGINT},
      {"terminated", [](int, pid_t child) { kill(child, SIGTERM); }, 128 + SIGTERM},
      {"hung up", [](int, pid_t child) { kill(child, SIGHUP); }, 128 + SIGHUP},
      {"exit called inside the wait", [](int, pid_t child) { kill(child, SIGUSR1); }, 3},
      {"an alarm", [](int, pid_t child) { kill(child, SIGALRM); }, 128 + SIGALRM},
      {"a closed pipe", [](int, pid_t child) { kill(child, SIGPIPE); }, 128 + SIGPIPE},
      {"the second user signal", [](int, pid_t child) { kill(child, SIGUSR2); }, 128 + SIGUSR2},
      {"a real-time signal", [](int, pid_t child) { kill(child, SIGRTMIN + 2); },
       128 + SIGRTMIN + 2},
  };
  // Each case gets a fresh pseudo-terminal, so nothing one ending leaves behind carries into the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(terminal, &before), 0);
    // A new pseudo-terminal must start in line mode with echo, or the checks below would prove
    // nothing.
    ASSERT_TRUE(before.c_lflag & ICANON);
    ASSERT_TRUE(before.c_lflag & ECHO);

    const pid_t child = fork();
    if (child == 0) {
      close(master);
      // login_tty makes the child a session leader with this terminal as its controlling terminal
      // and its standard streams; exit code 2 marks a setup failure.
      if (login_tty(terminal) != 0) _exit(2);
      // The child inherits dispositions from the test process, so these are reset to default,
      // letting each signal end it as 128 plus its number.
      for (int ending :
           {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGPIPE, SIGUSR2, SIGRTMIN + 2}) {
        signal(ending, SIG_DFL);
      }
      // exit runs inside the handler, in the middle of the wait; the outcome 3 and the later
      // settings check show the terminal is still restored.
      signal(SIGUSR1, [](int) { std::exit(3); });
      WaitThenExpect(nullptr);
    }
    // The key goes in only once the terminal has left line mode, so that
    // an echo would show.
    const termios during = SettingsOnceRaw(terminal);
    EXPECT_FALSE(during.c_lflag & ICANON) << "the wait stays in line mode";
    EXPECT_FALSE(during.c_lflag & ECHO) << "the wait echoes keys";
    // ISIG must stay set so that the Ctrl+C byte raises SIGINT in the child.
    EXPECT_TRUE(during.c_lflag & ISIG) << "Ctrl+C no longer interrupts";
    // Ends the wait with a key, or with a signal sent to the child.
    c.end(master, child);

    EXPECT_EQ(Outcome(child), c.outcome);
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    // Holds for every ending, including signals that kill the child outright.
    EXPECT_TRUE(SameSettings(before, after)) << "the terminal was left as the wait set it";
    const std::string shown = Drain(master);
    EXPECT_NE(shown.find("waiting"), std::string::npos) << shown;
    // Only a wait that ended normally writes "done", and any echoed key would sit between the two
    // words.
    if (c.outcome == 0) {
      EXPECT_EQ(shown.substr(shown.find("waiting")), "waitingdone") << "the key was echoed";
    }
    close(master);
    close(terminal);
  }
}

TEST(TerminalConsole, EachWaitConsumesOneKeyAndKeysTypedAheadEndTheFollowingWaits) {
  const struct {
    const char* what;
    std::string typed;  // in one write, during the first wait
    int waits;
    const char* rest;  // what the waits leave unread
  } cases[] = {
      {"two letters", "ab", 2, ""},
      {"three letters for two waits", "abc", 2, "c"},
      {"an arrow key, then a letter", "\x1b[Ax", 2, ""},
      {"a function key with parameters, then a letter", "\x1b[15~y", 2, ""},
      {"a keypad key, then an arrow key", "\x1bOP\x1b[1;5C", 2, ""},
      {"a function key of the Linux console, then a letter", "\x1b[[Az", 2, ""},
      {"a UTF-8 letter, then a letter", "\xc3\xa9q", 2, ""},
      {"a three-byte character, then a letter", "\xe2\x82\xacq", 1, "q"},
      {"Alt with a UTF-8 letter, then a letter", "\x1b\xc3\xa9y", 2, ""},
      {"Escape twice", "\x1b\x1b", 2, ""},
      {"Escape, then an arrow key", "\x1b\x1b[A", 2, ""},
      {"Alt+O, then an arrow key", "\x1bO\x1b[A", 2, ""},
      {"a sequence cut short by an arrow key", "\x1b[1\x1b[1;5C", 2, ""},
      {"a UTF-8 lead byte, then a letter", "\xc3q", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int master = -1;
    int terminal = -1;
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(master);
      if (login_tty(terminal) != 0) _exit(2);
      // Each wait must take exactly one key: "abc" over two waits leaves "c", and a three-byte
      // character is a single key, leaving "q" after one wait.
      for (int wait = 0; wait < c.waits; ++wait) ConsoleWaitKey();
      // What is left, read without waiting for more.
      termios settings{};
      tcgetattr(STDIN_FILENO, &settings);
      settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      // VMIN 0 with VTIME 2 makes read return what is buffered, or nothing after 0.2 s, so an
      // empty rest cannot block.
      settings.c_cc[VMIN] = 0;
      settings.c_cc[VTIME] = 2;
      tcsetattr(STDIN_FILENO, TCSANOW, &settings);
      char left[16] = {};
      const ssize_t got = read(STDIN_FILENO, left, sizeof left);
      _exit(std::string(left, got > 0 ? static_cast<size_t>(got) : 0) == c.rest ? 0 : 1);
    }
    // The bytes are written only once the wait has set its mode, so they reach a wait that is
    // already raw.
    EXPECT_FALSE(SettingsOnceRaw(terminal).c_lflag & ICANON);
    ASSERT_EQ(write(master, c.typed.data(), c.typed.size()), static_cast<ssize_t>(c.typed.size()));
    EXPECT_EQ(Outcome(child), 0) << "(" << kHung << ": a wait found no key; 1: wrong rest)";
    close(master);
    close(terminal);
  }
}

TEST(TerminalConsole, ATerminalLeftNonBlockingIsWaitedOnAndLeftNonBlocking) {
  int master = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  // The flag is set on the open file description, which the child's standard input shares after
  // fork and login_tty.
  ASSERT_EQ(fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(master);
    if (login_tty(terminal) != 0) _exit(2);
    ConsoleWaitKey();
    _exit((fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0 ? 0 : 1);
  }
  EXPECT_FALSE(SettingsOnceRaw(terminal).c_lflag & ICANON);
  // A non-blocking read with no key must not end the wait; while the child still runs, waitpid
  // with WNOHANG returns 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the wait ended with no key";
  ASSERT_EQ(write(master, "k", 1), 1);
  EXPECT_EQ(Outcome(child), 0) << "(1: the wait cleared O_NONBLOCK)";
  // The parent sees the flag through the same shared description, so the wait left it set.
  EXPECT_NE(fcntl(terminal, F_GETFL) & O_NONBLOCK, 0);
  close(master);
  close(terminal);
}

// The one-letter state of `pid` in /proc ('T' while stopped), or '?'.
char ProcessState(pid_t pid) {
  FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) return '?';
  char state = '?';
  // The stat line begins with the pid and the parenthesised name; both are skipped to reach the
  // state letter.
  if (std::fscanf(stat, "%*d (%*[^)]) %c", &state) != 1) state = '?';
  std::fclose(stat);
  return state;
}

// Polls every 5 ms until the condition holds, or gives false after kPatience.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = Clock::now() + kPatience;
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Ctrl+Z stops only a process group that a shell controls: a session
// leader on the terminal plays the shell, with the waiting program in a
// foreground group of its own, as job control runs it.
TEST(TerminalConsole, CtrlZGivesTheShellItsTerminalBackUntilTheWaitContinues) {
  int master = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(terminal, &before), 0);
  int program_id[2];
  // The program is the shell's child, so its pid comes back to this process through the pipe.
  ASSERT_EQ(pipe(program_id), 0);
  const pid_t shell = fork();
  if (shell == 0) {
    close(master);
    close(program_id[0]);
    if (login_tty(terminal) != 0) _exit(2);
    const pid_t program = fork();
    if (program == 0) {
      // The program gets a group of its own and makes it the foreground group; SIGTTOU is ignored
      // around tcsetpgrp because a background group setting the foreground would otherwise be
      // stopped.
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, getpgrp());
      signal(SIGTTOU, SIG_DFL);
      ConsoleWaitKey();
      _exit(0);
    }
    // The shell sets the group as well, so the group exists whichever process runs first.
    setpgid(program, program);
    if (write(program_id[1], &program, sizeof program) != sizeof program) _exit(2);
    int status = 0;
    // WUNTRACED and WCONTINUED let the shell wait through stops and continues until the program
    // exits or is killed; a kill gives exit code 3.
    while (waitpid(program, &status, WUNTRACED | WCONTINUED) == program && !WIFEXITED(status) &&
           !WIFSIGNALED(status)) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
  }
  close(program_id[1]);
  pid_t program = -1;
  ASSERT_EQ(read(program_id[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
  close(program_id[0]);

  EXPECT_FALSE(SettingsOnceRaw(terminal).c_lflag & ICANON) << "before the stop";
  // With ISIG set, this byte stops the foreground group with SIGTSTP.
  ASSERT_EQ(write(master, "\x1a", 1), 1);  // Ctrl+Z
  EXPECT_TRUE(Eventually([&] { return ProcessState(program) == 'T'; })) << "not stopped";
  termios stopped{};
  ASSERT_EQ(tcgetattr(terminal, &stopped), 0);
  // While stopped, the terminal must be back in the settings it had before the wait.
  EXPECT_TRUE(SameSettings(before, stopped)) << "the shell's terminal is left raw while stopped";

  kill(program, SIGCONT);
  // After SIGCONT the wait must leave line mode again before a key can end it.
  EXPECT_FALSE(SettingsOnceRaw(terminal).c_lflag & ICANON) << "the wait's mode is not taken again";
  EXPECT_NE(ProcessState(program), 'T');
  ASSERT_EQ(write(master, "k", 1), 1);
  // The shell exits with the program's exit code, so 0 here means the continued wait took the key.
  EXPECT_EQ(Outcome(shell), 0) << "the key did not end the continued wait";
  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_TRUE(SameSettings(before, after));
  close(master);
  close(terminal);
}

TEST(TerminalConsole, APipeOrAFileEndsTheWaitAtOneByteOrAtItsEnd) {
  platform::testing::ScratchFolder folder;
  const struct {
    const char* what;
    const char* input;
    // With the writer still open, only a byte can end the wait, not the end of input.
    bool keep_open;    // the writer stays, as a program feeding keys would
    const char* rest;  // what the wait leaves unread
  } cases[] = {
      {"a pipe with two bytes", "ab", true, "b"},
      {"a pipe at its end", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(pipe_ends[0], STDIN_FILENO);
      close(pipe_ends[0]);
      close(pipe_ends[1]);
      // The child's "waiting" and "done" go to /dev/null instead of into the test's output.
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(2);
      WaitThenExpect(c.rest);
    }
    close(pipe_ends[0]);
    const size_t length = std::strlen(c.input);
    ASSERT_EQ(write(pipe_ends[1], c.input, length), static_cast<ssize_t>(length));
    // Closing the writer before waiting makes the pipe's end the only thing that can end the wait;
    // a kept writer is closed only after the child has ended.
    if (!c.keep_open) close(pipe_ends[1]);
    EXPECT_EQ(Outcome(child), 0);
    if (c.keep_open) close(pipe_ends[1]);
  }

  // A file holding "xyz": one wait takes "x", so the read afterwards must find "yz".
  const std::string keys = folder.Write("keys.txt", "xyz");
  const pid_t child = fork();
  if (child == 0) {
    const int file = open(keys.c_str(), O_RDONLY);
    if (file < 0 || dup2(file, STDIN_FILENO) < 0) _exit(2);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(2);
    WaitThenExpect("yz");
  }
  EXPECT_EQ(Outcome(child), 0) << "a file gives up one byte per wait";
}

}  // namespace
}  // namespace rt
