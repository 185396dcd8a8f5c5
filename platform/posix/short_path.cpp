/*
 * Replaces a path with its canonical absolute form from realpath, which follows symbolic links and
 * needs the path to exist. A trailing '/' or '\\' given by the caller is kept as '/', and a result
 * over 259 characters is rejected.
 */
#include "platform/short_path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/errno_map.h"
#include "platform/posix/native_path.h"

namespace platform {
namespace {

constexpr size_t kMaxPathText = 259;

}  // namespace

Status ToShortPath(std::string* path) {
  char resolved[PATH_MAX];
  if (realpath(NativePath(*path).c_str(), resolved) == nullptr) {
    return ErrnoStatus("Cannot resolve " + *path, errno);
  }
  std::string canonical = resolved;
  const bool keep_separator = !path->empty() && (path->back() == '/' || path->back() == '\\');
  if (keep_separator && canonical.back() != '/') canonical += '/';
  if (canonical.size() > kMaxPathText) {
    return Status::Error(kOsFilenameTooLong,
                         "The canonical form of " + *path + " is longer than 259 characters");
  }
  *path = canonical;
  return Status::Ok();
}

}  // namespace platform
