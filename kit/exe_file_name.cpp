/*
 * Returns the running program's path, or an empty string when platform::ModulePath fails.
 */
#include "kit/native.h"
#include "platform/process.h"

namespace kit::native {

std::string ExeFileName() {
  std::string path;
  return platform::ModulePath(&path).ok() ? path : std::string();
}

}  // namespace kit::native
