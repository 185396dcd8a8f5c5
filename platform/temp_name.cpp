/*
 * Joins folder, prefix, `unique` as upper-case hex without leading zeros, and extension; no
 * separator is inserted between them.
 */
#include <cstdio>

#include "platform/temp_folder.h"

namespace platform {

std::string TemporaryName(const std::string& folder, const std::string& prefix, uint32_t unique,
                          const std::string& extension) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(unique));
  return folder + prefix + hex + extension;
}

}  // namespace platform
