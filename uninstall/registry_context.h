// What the uninstaller's registry functions work on: the system's registry
// and version word, unless a test has put others in their place.
#ifndef ORBENTA_UNINSTALL_REGISTRY_CONTEXT_H_
#define ORBENTA_UNINSTALL_REGISTRY_CONTEXT_H_

#include <cstdint>
#include <optional>

#include "platform/registry.h"

namespace uninstall {

platform::Registry& ActiveRegistry();
uint32_t ActiveOsVersion();

// Test seams. nullptr (std::nullopt) puts the system's back. The registry
// must outlive its use; neither call is thread-safe.
void SetRegistryForTesting(platform::Registry* registry);
void SetOsVersionForTesting(std::optional<uint32_t> version);

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_REGISTRY_CONTEXT_H_
