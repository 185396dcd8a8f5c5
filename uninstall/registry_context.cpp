/*
 * Chooses what the uninstaller's registry functions act on: a test's registry and version word
 * when those are set, otherwise the system's.
 */
#include "uninstall/registry_context.h"

#include "platform/os_version.h"

namespace uninstall {
namespace {

// Neither override owns what it holds, and nullptr or nullopt means the system is used.
platform::Registry* test_registry = nullptr;
std::optional<uint32_t> test_version;

}  // namespace

platform::Registry& ActiveRegistry() {
  return test_registry != nullptr ? *test_registry : platform::SystemRegistry();
}

uint32_t ActiveOsVersion() { return test_version.value_or(platform::OsVersion()); }

void SetRegistryForTesting(platform::Registry* registry) { test_registry = registry; }

void SetOsVersionForTesting(std::optional<uint32_t> version) { test_version = version; }

}  // namespace uninstall
