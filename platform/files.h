// The former name of platform/file_operations.h, still included by the
// uninstaller's sources; include platform/file_operations.h instead.
#ifndef ORBENTA_PLATFORM_FILES_H_
#define ORBENTA_PLATFORM_FILES_H_

#include "platform/file_operations.h"

#endif  // ORBENTA_PLATFORM_FILES_H_
