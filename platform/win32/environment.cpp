/*
 * Reads, sets and removes this process's environment variables through the ANSI Windows calls.
 * TakeEnvironmentVariable reads a value and then deletes the variable from the block.
 */
#include "platform/environment.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  std::string value(256, '\0');
  for (;;) {
    // The error is cleared first, so that a zero length can tell an existing empty value from a
    // missing variable.
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    // For example, a 300-byte value returns 301 against the 256-byte buffer, so the buffer grows
    // to 301; the next call returns 300, which fits.
    value.resize(length);  // the size needed, terminator included
  }
}

Status SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
  if (!SetEnvironmentVariableA(name.c_str(), value.c_str())) {
    return WindowsStatus("Cannot set the environment variable " + name, GetLastError());
  }
  return Status::Ok();
}

// The process's own environment block is what CreateProcessA hands on.
std::optional<std::string> TakeEnvironmentVariable(const std::string& name) {
  std::optional<std::string> value = EnvironmentVariable(name);
  if (value) SetEnvironmentVariableA(name.c_str(), nullptr);
  return value;
}

}  // namespace platform
