#include "platform/posix/running_program.h"

#include <dirent.h>

#include <cctype>
#include <string>

namespace platform {

bool IsRunningProgram(const struct stat& file) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool running = false;
  while (const dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    // stat follows the exe link to the program's inode; it fails for ended
    // (zombie) processes and for other users' processes we may not inspect.
    const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
    struct stat program {};
    if (stat(exe.c_str(), &program) == 0 && program.st_dev == file.st_dev &&
        program.st_ino == file.st_ino) {
      running = true;
      break;
    }
  }
  closedir(proc);
  return running;
}

}  // namespace platform
