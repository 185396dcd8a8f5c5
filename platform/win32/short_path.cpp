/*
 * Replaces a path in place with its Windows short form and leaves it unchanged on any failure.
 */
#include "platform/short_path.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

Status ToShortPath(std::string* path) {
  char buffer[MAX_PATH];
  const DWORD length = GetShortPathNameA(path->c_str(), buffer, MAX_PATH);
  if (length == 0) return WindowsStatus("Cannot find the short form of " + *path, GetLastError());
  // A length of MAX_PATH or more means the short form did not fit.
  if (length >= MAX_PATH) {
    return Status::Error(kOsFilenameTooLong, "The short form of " + *path + " is too long");
  }
  path->assign(buffer, length);
  return Status::Ok();
}

}  // namespace platform
