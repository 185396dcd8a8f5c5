// The process environment.
#ifndef ORBENTA_PLATFORM_ENVIRONMENT_H_
#define ORBENTA_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

#include "platform/status.h"

namespace platform {

// The value of environment variable `name`, or nothing when it is not set.
// A variable set to the empty text gives the empty text.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// Sets environment variable `name` to `value` for this process and the
// programs it starts from now on. Not thread-safe.
Status SetEnvironmentVariableTo(const std::string& name, const std::string& value);

// The value of `name`, as EnvironmentVariable gives it, removing the
// variable from this process's environment, so that the programs it starts
// do not see it. Not thread-safe.
std::optional<std::string> TakeEnvironmentVariable(const std::string& name);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_ENVIRONMENT_H_
