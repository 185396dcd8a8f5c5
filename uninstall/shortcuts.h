// The reader's shortcuts: its Start-menu folder, Quick Launch and the desktop.
#ifndef ORBENTA_UNINSTALL_SHORTCUTS_H_
#define ORBENTA_UNINSTALL_SHORTCUTS_H_

namespace uninstall {

// Deletes the reader's links and its Start-menu folder (when empty then), in
// the common Programs and desktop folders when `AllUsersInstall` is 1, else
// in the user's; Quick Launch is always the user's. Every failure is
// ignored; a folder that cannot be found, or a path longer than 259
// characters, skips its deletions.
void RemoveShortcuts(int AllUsersInstall);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_SHORTCUTS_H_
