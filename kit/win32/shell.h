// Handing files and programs to the Windows shell.
#ifndef ORBENTA_KIT_WIN32_SHELL_H_
#define ORBENTA_KIT_WIN32_SHELL_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// Asks the shell to open `file` with `operation` ("" for its default action)
// and `parameters`, owned by `owner`, in `folder` ("" for the current one),
// shown as `show`. Returns the shell's result: above 32 when it started
// something. Does not wait for what it started.
int OpenWithShell(HWND owner, const std::string& operation, const std::string& file,
                  const std::string& parameters, const std::string& folder, int show);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_SHELL_H_
