/*
 * Turns backslash separators into slashes and leaves every other character as it is.
 */
#include "platform/posix/native_path.h"

#include <algorithm>

namespace platform {

std::string NativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

}  // namespace platform
