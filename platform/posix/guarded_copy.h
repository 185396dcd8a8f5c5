// Copying out of a file mapping that another process may cut short: a read
// of a mapped page past the file's end raises SIGBUS, which this copy turns
// into a failure instead of the end of the process.
#ifndef ORBENTA_PLATFORM_POSIX_GUARDED_COPY_H_
#define ORBENTA_PLATFORM_POSIX_GUARDED_COPY_H_

#include <cstddef>

namespace platform {

// Makes sure the SIGBUS handler behind GuardedCopy is installed, in front of
// whatever handler was there, which still gets every other SIGBUS. Call it
// before making a mapping that GuardedCopy reads: a program may have put
// its own handler back meanwhile. False when it cannot be installed.
bool ArmGuardedCopy();

// Copies `length` bytes from `from`, in a mapping, to `to`. False when a page
// of `from` is no longer backed by the file (SIGBUS); `to` holds then
// nothing certain. REQUIRES: ArmGuardedCopy() returned true.
bool GuardedCopy(void* to, const void* from, size_t length);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_GUARDED_COPY_H_
