/*
 * Returns the packed version number that GetVersion reports for the system.
 */
#include "platform/os_version.h"

#include <windows.h>

namespace platform {

uint32_t OsVersion() { return GetVersion(); }

}  // namespace platform
