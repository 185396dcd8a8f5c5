// The uninstaller's removal of its own file.
#ifndef ORBENTA_UNINSTALL_DELETE_SELF_H_
#define ORBENTA_UNINSTALL_DELETE_SELF_H_

#include <cstdint>

namespace uninstall {

// Has the command shell delete this program's file once the program has
// ended; the caller must return at once. Returns 0 when the shell was
// started, else the Windows-numbered code of the step that failed (finding
// the own path, its short form, or starting the shell).
uint32_t DeleteSelf();

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_DELETE_SELF_H_
