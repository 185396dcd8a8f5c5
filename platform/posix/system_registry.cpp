// On POSIX the system's registry is the store file of the user.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/reg_file_store.h"
#include "platform/registry.h"

namespace platform {
namespace {

const char* NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

std::string RegistryFilePath(bool* is_default) {
  *is_default = false;
  if (const char* file = NonEmptyVariable("REGISTRY_FILE")) return file;
  *is_default = true;
  // A relative XDG_CONFIG_HOME is invalid and ignored, as XDG asks.
  const char* config = NonEmptyVariable("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/registry.reg";
  const char* home = NonEmptyVariable("HOME");
  if (home == nullptr) {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') return {};
    home = entry->pw_dir;
  }
  return std::string(home) + "/.config/registry.reg";
}

namespace {

RegFileStore UserStore() {
  bool is_default = false;
  std::string path = RegistryFilePath(&is_default);
  return RegFileStore(path, is_default);
}

}  // namespace

Registry& SystemRegistry() {
  static RegFileStore store = UserStore();
  return store;
}

}  // namespace platform
