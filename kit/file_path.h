// Folder of a file path, in the native file system's rules.
#ifndef ORBENTA_KIT_FILE_PATH_H_
#define ORBENTA_KIT_FILE_PATH_H_

#include <string>

namespace kit {

enum class PathStyle {
  kWindows,  // "\" separates; names ignore case
  kPosix,    // "/" separates; names are exact bytes
};

// The style of the system the program runs on.
PathStyle NativePathStyle();

// The separator of `style`: "\" or "/".
char PathSeparator(PathStyle style);

// The folder of `path`: the text before its last separator.
// Windows: upper-cased (the folder names the same place in any case), and a
// path without a separator gives its first two characters (a drive, "C:").
// POSIX: the bytes as they are, since another case names another folder;
// a path without a separator gives ".", the current folder.
std::string FolderOfPath(const std::string& path, PathStyle style);

}  // namespace kit

#endif  // ORBENTA_KIT_FILE_PATH_H_
