// errno to the Windows-numbered codes of status.h, at the POSIX boundary.
#ifndef ORBENTA_PLATFORM_POSIX_ERRNO_MAP_H_
#define ORBENTA_PLATFORM_POSIX_ERRNO_MAP_H_

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace platform {

// The Windows code that best matches errno value `error`.
uint32_t OsCodeFromErrno(int error);

// A failed Status for `what` (an operation and its file, for people), with
// errno's code mapped and its text appended.
Status ErrnoStatus(const std::string& what, int error);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_ERRNO_MAP_H_
