/*
 * Gives the Windows temporary folder's path and a seed for temporary names.
 */
#include "platform/temp_folder.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

Status TemporaryFolder(std::string* folder) {
  char buffer[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, buffer);
  if (length == 0) return WindowsStatus("Cannot find the temporary folder", GetLastError());
  if (length >= MAX_PATH) {
    return Status::Error(kOsFilenameTooLong, "The temporary folder's path is too long");
  }
  folder->assign(buffer, length);
  return Status::Ok();
}

// Process id XOR tick count: two processes at the same tick get different seeds, and so does one
// process at different ticks.
uint32_t TemporaryNameSeed() { return GetCurrentProcessId() ^ GetTickCount(); }

}  // namespace platform
