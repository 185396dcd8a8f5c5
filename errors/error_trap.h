// The process-wide error handler: the quiet cases, the log entry, the stop
// box and the end of the process.
//
// ERRORSYS installs DEFERROR as the run time's error hook (runtime/error.h),
// makes a write past the file-size limit a failed write
// (platform::FailWritesPastTheFileSizeLimit) and initialises the kit. DEFERROR settles a division
// by zero (answer 0) and a table open meeting a sharing violation or a failed append lock when the
// error allows a default action (answer false, the table engine's network-error indicator set).
// Every other error is fatal: one entry is appended to the HTML log with each call level mapped to
// the visual program, the stop box "Runtime Error" shows it, and the process ends with exit code 1
// inside the call. An error raised while the handler runs enters it again; the run time bounds that
// nesting. One thread.
#ifndef ORBENTA_ERRORS_ERROR_TRAP_H_
#define ORBENTA_ERRORS_ERROR_TRAP_H_

#include <optional>
#include <string>

#include "runtime/error.h"
#include "runtime/value.h"

namespace errors {

// Exit code of a process ended by a fatal error. A normal close ends with 0.
inline constexpr int kFatalExitCode = 1;

// Installs the handler and runs the kit's INIT. Once, at start-up.
void ERRORSYS();

// Decides on `error`: 0 or false for the quiet cases; otherwise does not
// return.
rt::Value DEFERROR(const rt::Error& error);

// Releases the kit's hot keys and fonts, closes every open table, shows
// `text` (or, with an error and the detail switch off, its one-line message)
// in the stop box and ends the process with kFatalExitCode.
[[noreturn]] void SHOWERROR(const std::string& text, const rt::Error* error = nullptr);

// The procedure _LSHOWDETAILERROR (C++ reserves its spelling): returns the
// detail switch ShowDetailFlag (true from start-up) and, when `value` is
// given, sets it. True: the stop box shows the detail text.
bool LSHOWDETAILERROR(std::optional<bool> value = std::nullopt);

}  // namespace errors

#endif  // ORBENTA_ERRORS_ERROR_TRAP_H_
