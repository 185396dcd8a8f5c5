#include "platform/os_version.h"

namespace platform {

// Windows NT 5.1: the POSIX registry store behaves as the NT family's does.
uint32_t OsVersion() { return 0x0A280105u; }

}  // namespace platform
