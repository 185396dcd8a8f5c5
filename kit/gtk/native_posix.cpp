#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/file_path.h"
#include "kit/native.h"

namespace kit {

PathStyle NativePathStyle() { return PathStyle::kPosix; }

namespace native {

std::string ExeFileName() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return std::string();
  path.resize(static_cast<std::size_t>(length));
  return path;
}

void ExitProcess(int code) {
  std::fflush(nullptr);
  _exit(code);
}

}  // namespace native
}  // namespace kit
