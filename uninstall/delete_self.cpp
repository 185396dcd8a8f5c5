/*
 * Finds the program's path, shortens it and starts the deletion; a failing step skips the later
 * ones, and its code is returned.
 */
#include "uninstall/delete_self.h"

#include <string>

#include "platform/process.h"
#include "platform/self_deletion.h"
#include "platform/short_path.h"

namespace uninstall {

uint32_t DeleteSelf() {
  std::string own_path;
  platform::Status status = platform::ModulePath(&own_path);
  if (status.ok()) status = platform::ToShortPath(&own_path);
  if (status.ok()) status = platform::StartSelfDeletion(own_path);
  return status.os_code();
}

}  // namespace uninstall
