// Paths formed the Windows way, for the POSIX calls.
#ifndef ORBENTA_PLATFORM_POSIX_NATIVE_PATH_H_
#define ORBENTA_PLATFORM_POSIX_NATIVE_PATH_H_

#include <string>

namespace platform {

// `path` with every "\" read as "/".
std::string NativePath(const std::string& path);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_NATIVE_PATH_H_
