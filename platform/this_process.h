// The running program itself: its file, its command line and its end.
#ifndef ORBENTA_PLATFORM_THIS_PROCESS_H_
#define ORBENTA_PLATFORM_THIS_PROCESS_H_

#include <optional>
#include <string>

namespace platform {

// The running program's full path (ModulePath); "" when the system cannot
// tell.
std::string ExeFileName();

// The command line as one text, where the system hands a program one (the
// program splits it itself); nullopt where it hands a list of arguments.
std::optional<std::string> CommandLine();

// Makes a write that would pass the process's file-size limit (RLIMIT_FSIZE
// on POSIX) fail as a full disk does, instead of ending the process with
// SIGXFSZ in the middle of it: every writer then meets the limit as a short
// or failed write and keeps its file whole. Installing the error handler
// (errors::ERRORSYS) calls it, and so does the uninstaller, which has none,
// first thing. Programs it starts get the signal's default action back. Nothing to
// do on Windows, where such a write only fails.
void FailWritesPastTheFileSizeLimit();

// Ends the process with `code` at once. Standard output and error are
// flushed first so that a last line is not lost; nothing else runs.
[[noreturn]] void ExitProcess(int code);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_THIS_PROCESS_H_
