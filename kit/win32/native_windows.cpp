/*
 * Windows answers to the kit's native queries: the path style, the process command line as the
 * system's ANSI string, and ending the process.
 */
#include <windows.h>

#include <cstdio>

#include "kit/file_path.h"
#include "kit/native.h"

namespace kit {

PathStyle NativePathStyle() { return PathStyle::kWindows; }

namespace native {

std::optional<std::string> CommandLine() { return std::string(GetCommandLineA()); }

void ExitProcess(int code) {
  // Flushes every open C output stream first, so buffered output is written before the process
  // ends.
  std::fflush(nullptr);
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace native
}  // namespace kit
