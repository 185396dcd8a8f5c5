// The uninstaller's message boxes, shown without an owner window.
#ifndef ORBENTA_UNINSTALL_MESSAGES_H_
#define ORBENTA_UNINSTALL_MESSAGES_H_

#include <string>

namespace uninstall {

// Asks whether to uninstall; true only when the answer is Yes (a box that
// cannot be shown is not Yes).
bool ConfirmUninstall();

// "Pellow Reader.exe" could not be deleted: the reader is running.
void ShowReaderInUse();

// "Pellow Library.exe" could not be deleted: the library is running.
void ShowLibraryInUse();

// The reader has been removed.
void ShowUninstalled();

// The uninstaller stops before it touches anything: `cause` says why and
// what to do, as one sentence or more without the final full stop.
void ShowUninstallFailed(const std::string& cause);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_MESSAGES_H_
