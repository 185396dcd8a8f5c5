// Whether a file is in use by a process (Linux /proc), as Windows would see
// it when asked to delete the file.
#ifndef ORBENTA_PLATFORM_POSIX_FILE_IN_USE_H_
#define ORBENTA_PLATFORM_POSIX_FILE_IN_USE_H_

#include <sys/stat.h>

#include <string>

namespace platform {

// True when some process that this user may inspect runs the file `file`
// as its program, has it open, or has it mapped into its memory (a library,
// or a file mapped and then closed). `path` names the file; files are
// compared by device and inode, so any name of the file counts.
bool IsFileInUse(const std::string& path, const struct stat& file);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_FILE_IN_USE_H_
