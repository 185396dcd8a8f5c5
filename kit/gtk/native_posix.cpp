/*
 * Reports POSIX paths and no command line, and exits by _exit after flushing every stdio stream,
 * whose buffered output _exit alone would lose.
 */
#include <unistd.h>

#include <cstdio>

#include "kit/file_path.h"
#include "kit/native.h"

namespace kit {

PathStyle NativePathStyle() { return PathStyle::kPosix; }

namespace native {

std::optional<std::string> CommandLine() { return std::nullopt; }

void ExitProcess(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace native
}  // namespace kit
