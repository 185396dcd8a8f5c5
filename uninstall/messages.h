// The uninstaller's four message boxes, shown without an owner window.
#ifndef ORBENTA_UNINSTALL_MESSAGES_H_
#define ORBENTA_UNINSTALL_MESSAGES_H_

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

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_MESSAGES_H_
