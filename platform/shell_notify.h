// Notifications to the desktop shell.
#ifndef ORBENTA_PLATFORM_SHELL_NOTIFY_H_
#define ORBENTA_PLATFORM_SHELL_NOTIFY_H_

namespace platform {

// Tells the shell that file associations changed (SHChangeNotify with
// SHCNE_ASSOCCHANGED on Windows), so it drops what it cached of them.
void NotifyAssociationsChanged();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_SHELL_NOTIFY_H_
