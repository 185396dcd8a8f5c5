#include "platform/posix/file_in_use.h"

#include <dirent.h>
#include <sys/sysmacros.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

bool IsProcessId(const char* name) {
  return std::isdigit(static_cast<unsigned char>(name[0])) != 0;
}

// stat follows the /proc links to the file itself; it fails for ended
// (zombie) processes and for other users' processes we may not inspect.
bool LinkLeadsTo(const std::string& link, const struct stat& file) {
  struct stat target {};
  return stat(link.c_str(), &target) == 0 && target.st_dev == file.st_dev &&
         target.st_ino == file.st_ino;
}

bool HasOpen(const std::string& process, const struct stat& file) {
  const std::string folder = process + "/fd";
  DIR* descriptors = opendir(folder.c_str());
  if (descriptors == nullptr) return false;
  bool open = false;
  while (const dirent* entry = readdir(descriptors)) {
    if (IsProcessId(entry->d_name) && LinkLeadsTo(folder + '/' + entry->d_name, file)) {
      open = true;
      break;
    }
  }
  closedir(descriptors);
  return open;
}

// Each line of maps: "START-END PERMS OFFSET MAJOR:MINOR INODE   PATH". The
// device is the one the file lies on, except on file systems such as
// overlayfs that map the file of a layer below: then the inode and the
// path must agree instead.
bool HasMapped(const std::string& process, const struct stat& file, const std::string& canonical) {
  std::ifstream maps(process + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions >> offset >> device >> inode;
    if (std::strtoull(inode.c_str(), nullptr, 10) != file.st_ino) continue;
    std::getline(fields >> std::ws, path);
    unsigned major_number = 0;
    unsigned minor_number = 0;
    if (std::sscanf(device.c_str(), "%x:%x", &major_number, &minor_number) == 2 &&
        major_number == major(file.st_dev) && minor_number == minor(file.st_dev)) {
      return true;
    }
    if (!canonical.empty() && path == canonical) return true;
  }
  return false;
}

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

}  // namespace

bool IsFileInUse(const std::string& path, const struct stat& file) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  const std::string canonical = CanonicalPath(path);
  bool in_use = false;
  while (const dirent* entry = readdir(proc)) {
    if (!IsProcessId(entry->d_name)) continue;
    const std::string process = std::string("/proc/") + entry->d_name;
    if (LinkLeadsTo(process + "/exe", file) || HasOpen(process, file) ||
        HasMapped(process, file, canonical)) {
      in_use = true;
      break;
    }
  }
  closedir(proc);
  return in_use;
}

}  // namespace platform
