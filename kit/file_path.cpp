#include "kit/file_path.h"

#include "platform/text_rules.h"

namespace kit {

// The Windows style treats "/" as an ordinary character.
char PathSeparator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }

std::string FolderOfPath(const std::string& path, PathStyle style) {
  const std::size_t cut = path.rfind(PathSeparator(style));
  if (style == PathStyle::kPosix) {
    // "/orbenta" cuts at 0 and gives an empty folder, not "/".
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
  }
  // Without a backslash, Windows keeps the first two characters: "d:app.exe" gives "D:".
  std::string folder = cut == std::string::npos ? path.substr(0, 2) : path.substr(0, cut);
  platform::UpperCase(&folder);
  return folder;
}

}  // namespace kit
