#include "uninstall/shortcuts.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/file_operations.h"
#include "platform/special_folders.h"
#include "uninstall/paths.h"

namespace uninstall {
namespace {

constexpr char kReaderLink[] = "\\Pellow Reader.lnk";
constexpr char kLibraryLink[] = "\\Pellow Library.lnk";
constexpr char kUninstallLink[] = "\\Uninstall.lnk";

// The special folder `csidl` followed by `tail`, or nothing. A folder that
// is not a full path (XDG folders may be set so) counts as not found: its
// links would be looked for in the current folder.
std::optional<std::string> FolderText(int csidl, const std::string& tail) {
  std::string folder;
  if (!platform::SpecialFolder(csidl, &folder).ok() || !platform::IsFullPath(folder)) {
    return std::nullopt;
  }
  return JoinPath(folder, tail);
}

void RemoveLinks(const std::string& folder, std::initializer_list<const char*> links) {
  for (const char* link : links) {
    if (const std::optional<std::string> path = JoinPath(folder, link)) {
      // A link the user already deleted is no failure.
      platform::IgnoreFailure(platform::RemoveFile(*path));
    }
  }
}

}  // namespace

void RemoveShortcuts(int AllUsersInstall) {
  const int programs =
      AllUsersInstall == 1 ? platform::kCsidlCommonPrograms : platform::kCsidlPrograms;
  if (const std::optional<std::string> menu = FolderText(programs, "\\Pellow Reader")) {
    RemoveLinks(*menu, {kReaderLink, kLibraryLink, kUninstallLink});
    // A menu folder still holding other entries stays.
    platform::IgnoreFailure(platform::RemoveEmptyFolder(*menu));
  }
  // The folder text ends with a backslash and the link names begin with one:
  // the doubled separator is accepted by the file system.
  if (const std::optional<std::string> quick_launch =
          FolderText(platform::kCsidlAppData, "\\Microsoft\\Internet Explorer\\Quick Launch\\")) {
    RemoveLinks(*quick_launch, {kReaderLink, kLibraryLink});
  }
  const int desktop = AllUsersInstall == 1 ? platform::kCsidlCommonDesktopDirectory
                                           : platform::kCsidlDesktopDirectory;
  if (const std::optional<std::string> folder = FolderText(desktop, "")) {
    RemoveLinks(*folder, {kReaderLink, kLibraryLink});
  }
}

}  // namespace uninstall
