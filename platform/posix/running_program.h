// Whether a file is the program of a running process (Linux /proc).
#ifndef ORBENTA_PLATFORM_POSIX_RUNNING_PROGRAM_H_
#define ORBENTA_PLATFORM_POSIX_RUNNING_PROGRAM_H_

#include <sys/stat.h>

namespace platform {

// True when some process that this user may inspect runs the file `file`
// (compared by device and inode, so any name of the file counts).
bool IsRunningProgram(const struct stat& file);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_RUNNING_PROGRAM_H_
