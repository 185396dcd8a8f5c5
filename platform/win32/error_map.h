// GetLastError() codes are already the Windows numbering: this turns one into
// a Status with the system's own text.
#ifndef ORBENTA_PLATFORM_WIN32_ERROR_MAP_H_
#define ORBENTA_PLATFORM_WIN32_ERROR_MAP_H_

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace platform {

// A failed Status for `what` with Windows error `error` (GetLastError()).
Status WindowsStatus(const std::string& what, uint32_t error);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_WIN32_ERROR_MAP_H_
