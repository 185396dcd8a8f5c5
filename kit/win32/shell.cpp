/*
 * Hands a request to ShellExecuteA, turning each empty optional text into null so the shell uses
 * its default.
 */
#include "kit/win32/shell.h"

#include <shellapi.h>

namespace kit::win32 {

namespace {

// Null for empty text, which ShellExecuteA reads as the default verb, no parameters or the current
// folder.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

int OpenWithShell(HWND owner, const std::string& operation, const std::string& file,
                  const std::string& parameters, const std::string& folder, int show) {
  HINSTANCE result = ShellExecuteA(owner, OrNull(operation), file.c_str(), OrNull(parameters),
                                   OrNull(folder), show);
  // The HINSTANCE ShellExecuteA returns carries only a status value, so it is converted to int
  // through INT_PTR.
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace kit::win32
