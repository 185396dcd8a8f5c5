// The uninstaller's exit codes. Do not change: callers of the program read them.
#ifndef ORBENTA_UNINSTALL_EXIT_CODES_H_
#define ORBENTA_UNINSTALL_EXIT_CODES_H_

namespace uninstall {

inline constexpr int EXIT_UNINSTALLED = 1;  // everything removed; own file deleted afterwards
inline constexpr int EXIT_CANCELLED = 2;    // not confirmed; own file deleted afterwards
inline constexpr int EXIT_HANDED_OVER = 3;  // the temporary copy was started
inline constexpr int EXIT_IN_USE = 4;       // a reader program is running; nothing more done
inline constexpr int EXIT_FAILED = 5;       // cannot work safely; nothing touched, nothing started

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_EXIT_CODES_H_
