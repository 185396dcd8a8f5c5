// The whole uninstaller: the hand-over to a temporary copy, then, in that
// copy, the confirmation, the in-use test, the removal of the reader's files,
// plug-in, folders, shortcuts and registry keys, and the self-deletion.
#ifndef ORBENTA_UNINSTALL_WIN_MAIN_H_
#define ORBENTA_UNINSTALL_WIN_MAIN_H_

namespace uninstall {

// Runs the uninstaller and returns its exit code (exit_codes.h). Reads no
// command line. Message boxes are the only user interface.
int WinMain();

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_WIN_MAIN_H_
