#include "platform/this_process.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

void NoAction(int) {}

}  // namespace

std::optional<std::string> CommandLine() { return std::nullopt; }

void FailWritesPastTheFileSizeLimit() {
  // A handler that does nothing rather than SIG_IGN: an ignored signal stays
  // ignored in the programs this one starts, a caught one is reset to its
  // default there. Either way the write fails with EFBIG.
  struct sigaction no_action {};
  no_action.sa_handler = NoAction;
  sigemptyset(&no_action.sa_mask);
  no_action.sa_flags = SA_RESTART;
  sigaction(SIGXFSZ, &no_action, nullptr);
}

void ExitProcess(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace platform
