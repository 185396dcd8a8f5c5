// The launcher's start-up and memory against two GTK 3 programs, all started
// under one Xvfb of this program's own, in the same environment and the
// same sample folder:
//
//   same-gtk  a plain GTK program that shows what the launcher shows
//             (same_gtk_window.cpp): what the launcher's run time, framework
//             and kit cost over writing the window by hand;
//   bare-gtk  one empty window (bare_gtk_window.cpp): the floor.
//
// Start-up is the time from starting the process to its window being
// mapped; memory is its resident size once the window has drawn. The
// programs take turns, round after round, so that a busy spell of the
// machine falls on all of them; each ratio divides the launcher's best run
// by the other program's best run, which is what stays put from one run of
// this benchmark to the next.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 20;

// How long a program is given to draw its window before its memory is read.
constexpr std::chrono::milliseconds kSettle{300};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}

// An Xvfb server for the whole run, stopped when the program ends.
class XServer {
 public:
  XServer() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) Fail("cannot make a pipe for Xvfb");
    pid_ = fork();
    if (pid_ == 0) {
      close(pipe_fds[0]);
      // Its notes on display numbers already taken would run into the table.
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(pipe_fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipe_fds[1]);
    // Xvfb writes the number and the newline apart: read up to the newline,
    // or closing the pipe early kills the server with a failed write.
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) Fail("Xvfb did not start: install it with tools/deps bench");
    display_ = ":" + number;
    connection_ = XOpenDisplay(display_.c_str());
    if (connection_ == nullptr) Fail("cannot open the display " + display_);
    XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
    XSync(connection_, True);
  }

  ~XServer() {
    XCloseDisplay(connection_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const { return display_; }

  // Waits up to `limit` for a top-level, non-override-redirect window to be
  // mapped; false when none was.
  bool WaitForMap(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
      while (XPending(connection_) > 0) {
        XEvent event;
        XNextEvent(connection_, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) return true;
      }
      pollfd ready{ConnectionNumber(connection_), POLLIN, 0};
      poll(&ready, 1, 1);
    }
    return false;
  }

  // Throws away the events of the last program.
  void Drain() { XSync(connection_, True); }

 private:
  pid_t pid_ = -1;
  std::string display_;
  Display* connection_ = nullptr;
};

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

struct Program {
  const char* name;
  const char* path;
  std::vector<double> milliseconds_to_map;
  std::vector<double> resident_mebibytes;
};

// Starts `program` in the sample folder, waits for its window and for it to
// settle, measures, and ends it. The first run of each program only warms
// the caches and is not kept.
void Launch(XServer& server, Program& program, bool keep) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ORB_SAMPLE_DIR) != 0) _exit(127);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("GDK_GL", "disable", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(program.path, program.path, static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool mapped = server.WaitForMap(std::chrono::seconds(20));
  const double milliseconds =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(kSettle);
  const double mebibytes = static_cast<double>(ResidentKilobytes(pid)) / 1024;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  server.Drain();
  if (!mapped) Fail(std::string(program.path) + " mapped no window within 20 s");
  if (!keep) return;
  program.milliseconds_to_map.push_back(milliseconds);
  program.resident_mebibytes.push_back(mebibytes);
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  XServer server;
  std::vector<Program> programs = {
      {"orbenta", ORB_LAUNCHER, {}, {}},
      {"same-gtk", ORB_SAME_GTK, {}, {}},
      {"bare-gtk", ORB_BARE_GTK, {}, {}},
  };
  for (Program& program : programs) Launch(server, program, /*keep=*/false);
  // Each round starts with the next program, so none always runs first.
  for (int round = 0; round < kRounds; ++round) {
    for (size_t i = 0; i < programs.size(); ++i) {
      Launch(server, programs[(round + i) % programs.size()], /*keep=*/true);
    }
  }

  std::printf("%-10s %23s %25s\n", "program", "start-up ms: min median",
              "resident MiB: min median");
  for (const Program& program : programs) {
    std::printf("%-10s %16.1f %6.1f %18.2f %6.2f\n", program.name,
                Least(program.milliseconds_to_map), Median(program.milliseconds_to_map),
                Least(program.resident_mebibytes), Median(program.resident_mebibytes));
  }
  const Program& ours = programs[0];
  for (size_t i = 1; i < programs.size(); ++i) {
    const Program& peer = programs[i];
    std::printf("ratio startup-vs-%s %.3f\n", peer.name,
                Least(ours.milliseconds_to_map) / Least(peer.milliseconds_to_map));
    std::printf("ratio rss-vs-%s %.3f\n", peer.name,
                Least(ours.resident_mebibytes) / Least(peer.resident_mebibytes));
  }
  return 0;
}
