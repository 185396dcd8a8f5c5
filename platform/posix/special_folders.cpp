/*
 * Maps the supported CSIDL numbers to XDG folders through GLib and returns each without a trailing
 * '/'. Any other number gets a path-not-found error.
 */
#include "platform/special_folders.h"

#include <glib.h>

namespace platform {
namespace {

std::string FirstSystemDataFolder() {
  const gchar* const* folders = g_get_system_data_dirs();
  // Falls back to /usr/share when GLib lists no system data folder.
  return folders != nullptr && folders[0] != nullptr ? folders[0] : "/usr/share";
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

Status SpecialFolder(int csidl, std::string* path) {
  std::string folder;
  switch (csidl) {
    case kCsidlPrograms:
      folder = std::string(g_get_user_data_dir()) + "/applications";
      break;
    case kCsidlCommonPrograms:
      folder = FirstSystemDataFolder() + "/applications";
      break;
    case kCsidlDesktopDirectory: {
      const gchar* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
      // GLib gives nullptr when no desktop folder is configured, and the Desktop folder under home
      // is used then.
      folder = desktop != nullptr ? desktop : std::string(g_get_home_dir()) + "/Desktop";
      break;
    }
    case kCsidlCommonDesktopDirectory:
      folder = FirstSystemDataFolder() + "/Desktop";
      break;
    case kCsidlAppData:
      folder = g_get_user_config_dir();
      break;
    default:
      return Status::Error(kOsPathNotFound,
                           "No special folder number " + std::to_string(csidl) + " on this system");
  }
  *path = WithoutTrailingSeparator(folder);
  return Status::Ok();
}

}  // namespace platform
