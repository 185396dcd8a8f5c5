/*
 * POSIX backend of the environment calls, built on getenv, setenv and unsetenv.
 */
#include "platform/environment.h"

#include <cerrno>
#include <cstdlib>

#include "platform/posix/errno_map.h"

namespace platform {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

Status SetEnvironmentVariableTo(const std::string& name, const std::string& value) {
  if (setenv(name.c_str(), value.c_str(), /*overwrite=*/1) != 0) {
    return ErrnoStatus("Cannot set the environment variable " + name, errno);
  }
  return Status::Ok();
}

std::optional<std::string> TakeEnvironmentVariable(const std::string& name) {
  std::optional<std::string> value = EnvironmentVariable(name);
  // The value is already held in its own std::string, so unsetenv cannot affect what is returned.
  // Unsetting happens only when the variable exists.
  if (value) unsetenv(name.c_str());
  return value;
}

}  // namespace platform
