/*
 * Gives TMPDIR, or /tmp when it is unset or empty, always ending in '/'. Temporary names are
 * seeded with the process id.
 */
#include "platform/temp_folder.h"

#include <unistd.h>

#include "platform/environment.h"

namespace platform {

Status TemporaryFolder(std::string* folder) {
  std::string path = EnvironmentVariable("TMPDIR").value_or("");
  if (path.empty()) path = "/tmp";
  if (path.back() != '/') path += '/';
  *folder = path;
  return Status::Ok();
}

uint32_t TemporaryNameSeed() { return static_cast<uint32_t>(getpid()); }

}  // namespace platform
