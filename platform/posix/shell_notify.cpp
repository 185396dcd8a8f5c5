#include "platform/shell_notify.h"

namespace platform {

// The POSIX registry store is not read by the desktop, so no shell keeps
// anything of it to be refreshed.
void NotifyAssociationsChanged() {}

}  // namespace platform
