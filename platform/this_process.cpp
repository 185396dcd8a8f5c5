/*
 * Returns the program's path from ModulePath, or an empty string on failure.
 */
#include "platform/this_process.h"

#include "platform/process.h"

namespace platform {

std::string ExeFileName() {
  std::string path;
  return ModulePath(&path).ok() ? path : std::string();
}

}  // namespace platform
