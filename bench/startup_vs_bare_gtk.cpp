// The launcher against a bare GTK 3 window, both started under one Xvfb of
// this program's own, in the same environment: the time from starting the
// process to its window being mapped, and its resident memory once the
// window is shown.
//
// Google Benchmark compares times, so the memory benchmarks report their
// resident size as a manual "time" (one second per gigabyte): the ratio of
// the two is the ratio of the sizes.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench/ratio_main.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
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
    if (number.empty()) Fail("Xvfb did not start: install it with tools/deps test");
    display_ = ":" + number;
    connection_ = XOpenDisplay(display_.c_str());
    if (connection_ == nullptr) Fail(("cannot open the display " + display_).c_str());
    XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
    XSync(connection_, True);
  }

  ~XServer() {
    XCloseDisplay(connection_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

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
      poll(&ready, 1, 10);
    }
    return false;
  }

  // Throws away the events of the last program.
  void Drain() {
    XSync(connection_, True);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
  Display* connection_ = nullptr;
};

XServer& Server() {
  static XServer server;
  return server;
}

struct Run {
  bool mapped = false;
  double seconds_to_map = 0;
  double resident_bytes = 0;
};

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// Starts `program` in `folder`, waits for its window and for it to settle,
// measures, and ends it.
Run Launch(const char* program, const char* folder) {
  XServer& server = Server();
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder) != 0) _exit(127);
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("GDK_GL", "disable", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  Run run;
  run.mapped = server.WaitForMap(std::chrono::seconds(20));
  run.seconds_to_map = std::chrono::duration<double>(Clock::now() - start).count();
  // Let it draw its first frame before its memory is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.resident_bytes = static_cast<double>(ResidentKilobytes(pid)) * 1024;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  server.Drain();
  return run;
}

// Runs `program` once per iteration and reports what `measure` takes of
// each run as the iteration's time.
template <typename Measure>
double Measured(benchmark::State& state, const char* program, const char* folder,
                Measure measure) {
  double last = 0;
  for (auto _ : state) {
    const Run run = Launch(program, folder);
    if (!run.mapped) {
      state.SkipWithError((std::string(program) + " mapped no window").c_str());
      break;
    }
    last = measure(run);
    state.SetIterationTime(last);
  }
  return last;
}

void Startup(benchmark::State& state, const char* program, const char* folder) {
  Measured(state, program, folder, [](const Run& run) { return run.seconds_to_map; });
}

void Resident(benchmark::State& state, const char* program, const char* folder) {
  const double gigabytes =
      Measured(state, program, folder, [](const Run& run) { return run.resident_bytes / 1e9; });
  state.counters["MiB"] = gigabytes * 1e9 / (1024 * 1024);
}

constexpr int kRuns = 10;

void BM_StartupOrbenta(benchmark::State& state) { Startup(state, ORB_LAUNCHER, ORB_SAMPLE_DIR); }
void BM_StartupBareGtk(benchmark::State& state) { Startup(state, ORB_BARE_GTK, ORB_SAMPLE_DIR); }
void BM_RssOrbenta(benchmark::State& state) { Resident(state, ORB_LAUNCHER, ORB_SAMPLE_DIR); }
void BM_RssBareGtk(benchmark::State& state) { Resident(state, ORB_BARE_GTK, ORB_SAMPLE_DIR); }

BENCHMARK(BM_StartupOrbenta)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareGtk)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RssOrbenta)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RssBareGtk)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

ORB_BENCH_RATIO("startup-vs-bare-gtk", "BM_StartupOrbenta", "BM_StartupBareGtk");
ORB_BENCH_RATIO("rss-vs-bare-gtk", "BM_RssOrbenta", "BM_RssBareGtk");

}  // namespace
