#include "platform/file_operations.h"

#include <windows.h>

#include "platform/win32/error_map.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && IsSeparator(path[2]);
  const bool share = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  return drive || share;
}

Status RemoveFile(const std::string& path) {
  if (!DeleteFileA(path.c_str())) return WindowsStatus("Cannot delete " + path, GetLastError());
  return Status::Ok();
}

Status RemoveEmptyFolder(const std::string& path) {
  if (!RemoveDirectoryA(path.c_str())) {
    return WindowsStatus("Cannot remove the folder " + path, GetLastError());
  }
  return Status::Ok();
}

// CopyFileA with "fail if exists" creates the target as a new file, refusing
// any existing name, and deletes a partial copy itself.
Status CopyFileExclusive(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), /*bFailIfExists=*/TRUE)) {
    return WindowsStatus("Cannot copy " + from + " to " + to, GetLastError());
  }
  return Status::Ok();
}

bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
