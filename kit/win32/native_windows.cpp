#include <windows.h>

#include <cstdio>
#include <string>

#include "kit/file_path.h"
#include "kit/native.h"

namespace kit {

PathStyle NativePathStyle() { return PathStyle::kWindows; }

namespace native {

std::string ExeFileName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void ExitProcess(int code) {
  std::fflush(nullptr);
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace native
}  // namespace kit
