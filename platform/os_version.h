// The operating system's version word, as the Windows GetVersion returns it:
// major version in the low byte, minor in the next, and the high bit set on
// the Windows 95, 98 and Me family.
#ifndef ORBENTA_PLATFORM_OS_VERSION_H_
#define ORBENTA_PLATFORM_OS_VERSION_H_

#include <cstdint>

namespace platform {

inline constexpr uint32_t kVersion9xFamilyBit = 0x80000000u;

// GetVersion on Windows; on POSIX a word of the NT family (its registry
// deletes one key at a time, as the POSIX store does).
uint32_t OsVersion();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_OS_VERSION_H_
