/*
 * Windows process services: the raw command line, an exit that flushes C streams first, and an
 * empty file size hook.
 */
#include "platform/this_process.h"

#include <windows.h>

#include <cstdio>

namespace platform {

std::optional<std::string> CommandLine() { return std::string(GetCommandLineA()); }

void FailWritesPastTheFileSizeLimit() {}

void ExitProcess(int code) {
  // Passing nullptr flushes every open C output stream.
  std::fflush(nullptr);
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace platform
