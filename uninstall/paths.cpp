/*
 * Joins, splits and compares path texts. JoinPath checks the summed length before building, so 250
 * plus 10 characters gives nullopt, never a cut path.
 */
#include "uninstall/paths.h"

#include "platform/text_rules.h"

namespace uninstall {

std::optional<std::string> JoinPath(const std::string& head, const std::string& tail) {
  if (head.size() + tail.size() > kMaxPathLength) return std::nullopt;
  return head + tail;
}

std::string FolderOf(const std::string& path) {
  const size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return platform::EqualIgnoringCase(a, b);
}

}  // namespace uninstall
