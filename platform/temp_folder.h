// The temporary folder and fresh names in it.
#ifndef ORBENTA_PLATFORM_TEMP_FOLDER_H_
#define ORBENTA_PLATFORM_TEMP_FOLDER_H_

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace platform {

// The folder for temporary files, ending with the path separator: on
// Windows what GetTempPathA gives; on POSIX $TMPDIR when set and not empty,
// else "/tmp".
Status TemporaryFolder(std::string* folder);

// The name `folder` + `prefix` + `unique` in upper-case hexadecimal (no
// leading zeros) + `extension`, as GetTempFileNameA forms it. `folder` ends
// with a separator. Nothing is created.
std::string TemporaryName(const std::string& folder, const std::string& prefix, uint32_t unique,
                          const std::string& extension);

// A starting point for a process's series of temporary names: it differs
// between processes that run at the same time. POSIX: the process id.
uint32_t TemporaryNameSeed();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_TEMP_FOLDER_H_
