/*
 * Builds a failed Status from a Windows error code. The message uses the system's text with
 * trailing line breaks removed, or a numbered fallback when the system has no text.
 */
#include "platform/win32/error_map.h"

#include <windows.h>

namespace platform {

Status WindowsStatus(const std::string& what, uint32_t error) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) --length;
  std::string message = what + ": ";
  message += length > 0 ? std::string(text, length) : "Windows error " + std::to_string(error);
  return Status::Error(error, message);
}

}  // namespace platform
