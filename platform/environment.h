// The process environment.
#ifndef ORBENTA_PLATFORM_ENVIRONMENT_H_
#define ORBENTA_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace platform {

// The value of environment variable `name`, or nothing when it is not set.
// A variable set to the empty text gives the empty text.
std::optional<std::string> EnvironmentVariable(const std::string& name);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_ENVIRONMENT_H_
