// The operating system under the kit's backends: what every backend of one
// build shares, whichever window system draws (the headless backend too).
#ifndef ORBENTA_KIT_NATIVE_H_
#define ORBENTA_KIT_NATIVE_H_

#include <optional>
#include <string>

namespace kit::native {

// The running program's full path; "" when the system cannot tell.
std::string ExeFileName();

// The command line as one text, where the system hands a program one (the
// program splits it itself); nullopt where it hands a list of arguments.
std::optional<std::string> CommandLine();

// Ends the process with `code` at once. Standard output and error are
// flushed first so that a last line is not lost; nothing else runs.
[[noreturn]] void ExitProcess(int code);

}  // namespace kit::native

#endif  // ORBENTA_KIT_NATIVE_H_
