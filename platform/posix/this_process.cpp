#include "platform/this_process.h"

#include <unistd.h>

#include <cstdio>

namespace platform {

std::optional<std::string> CommandLine() { return std::nullopt; }

void ExitProcess(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace platform
