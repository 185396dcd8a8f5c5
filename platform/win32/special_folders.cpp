/*
 * Turns a CSIDL special-folder number into its file system path: first the shell's item list for
 * it, then the path of that list.
 */
#include "platform/special_folders.h"

#include <windows.h>
#include <shlobj.h>

namespace platform {

Status SpecialFolder(int csidl, std::string* path) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) {
    return Status::Error(kOsPathNotFound,
                         "No special folder number " + std::to_string(csidl) + " on this system");
  }
  char buffer[MAX_PATH] = {};
  const BOOL found = SHGetPathFromIDListA(items, buffer);
  // The list is freed before the path check, so it is released on both outcomes.
  CoTaskMemFree(items);
  if (!found) {
    return Status::Error(kOsPathNotFound,
                         "Special folder number " + std::to_string(csidl) + " has no path");
  }
  *path = buffer;
  return Status::Ok();
}

}  // namespace platform
