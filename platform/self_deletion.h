// Deleting the running program's own file once the program has ended.
#ifndef ORBENTA_PLATFORM_SELF_DELETION_H_
#define ORBENTA_PLATFORM_SELF_DELETION_H_

#include <string>

#include "platform/status.h"

namespace platform {

// Starts the command shell, hidden and detached, to delete `own_path` (this
// program's file) after this process has ended, and returns without waiting;
// the caller is expected to end the process at once. Windows: the shell that
// "COMSPEC" names runs "/c del" on the path, started suspended and resumed at
// idle priority while this process runs at high priority. POSIX: /bin/sh
// waits until this process no longer runs the file, then removes it; the
// process id and the path are passed as arguments, never inside the script.
Status StartSelfDeletion(const std::string& own_path);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_SELF_DELETION_H_
