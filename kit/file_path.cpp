#include "kit/file_path.h"

namespace kit {

char PathSeparator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }

std::string FolderOfPath(const std::string& path, PathStyle style) {
  const std::size_t cut = path.rfind(PathSeparator(style));
  if (style == PathStyle::kPosix) {
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
  }
  std::string folder = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut);
  // Only a to z: every other byte, such as a code-page letter, stays as it is.
  for (char& c : folder) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folder;
}

}  // namespace kit
