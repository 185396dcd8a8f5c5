// One spelling for a path, so that two texts for the same file compare equal.
#ifndef ORBENTA_PLATFORM_SHORT_PATH_H_
#define ORBENTA_PLATFORM_SHORT_PATH_H_

#include <string>

#include "platform/status.h"

namespace platform {

// Replaces `*path` by its short form. Windows: GetShortPathNameA (8.3 names).
// POSIX: the canonical path (links, "." and ".." resolved), keeping a
// trailing separator. Fails, leaving `*path` as it was, when the path does
// not exist or its form does not fit in 259 characters.
Status ToShortPath(std::string* path);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_SHORT_PATH_H_
