// The shell's special folders, named by their Windows CSIDL numbers.
#ifndef ORBENTA_PLATFORM_SPECIAL_FOLDERS_H_
#define ORBENTA_PLATFORM_SPECIAL_FOLDERS_H_

#include <string>

#include "platform/status.h"

namespace platform {

// CSIDL numbers; do not change.
inline constexpr int kCsidlPrograms = 0x02;
inline constexpr int kCsidlDesktopDirectory = 0x10;
inline constexpr int kCsidlCommonPrograms = 0x17;
inline constexpr int kCsidlCommonDesktopDirectory = 0x19;
inline constexpr int kCsidlAppData = 0x1a;

// The path of special folder `csidl`, without a trailing separator.
// Windows: SHGetSpecialFolderLocation and SHGetPathFromIDListA. POSIX: the
// XDG folders (see README, "Special folders on Linux"):
//   kCsidlPrograms                $XDG_DATA_HOME/applications
//   kCsidlCommonPrograms          first of $XDG_DATA_DIRS + /applications
//   kCsidlDesktopDirectory        the XDG desktop folder (user-dirs.dirs)
//   kCsidlCommonDesktopDirectory  first of $XDG_DATA_DIRS + /Desktop
//   kCsidlAppData                 $XDG_CONFIG_HOME
// Fails with kOsPathNotFound for a folder the system does not know.
Status SpecialFolder(int csidl, std::string* path);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_SPECIAL_FOLDERS_H_
