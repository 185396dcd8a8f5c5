// Paths as the uninstaller forms them: texts joined directly, held whole in
// a path of at most 259 characters or refused.
#ifndef ORBENTA_UNINSTALL_PATHS_H_
#define ORBENTA_UNINSTALL_PATHS_H_

#include <cstddef>
#include <optional>
#include <string>

namespace uninstall {

// The longest path a MAX_PATH (260) buffer holds with its terminator.
inline constexpr std::size_t kMaxPathLength = 259;

// `head` + `tail` (no separator added), or nothing when that is longer than
// kMaxPathLength.
std::optional<std::string> JoinPath(const std::string& head, const std::string& tail);

// `path` up to and including its last separator ("\" or "/"); the empty text
// when it has none.
std::string FolderOf(const std::string& path);

// Whether `a` and `b` are equal when the letters A to Z count as a to z.
bool EqualIgnoringCase(const std::string& a, const std::string& b);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_PATHS_H_
