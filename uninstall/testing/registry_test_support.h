// Helpers for the tests of the uninstaller's registry work: a registry that
// records each call and fails the ones a test names, over the system's
// registry, and short forms for seeding and inspecting keys.
#ifndef ORBENTA_UNINSTALL_TESTING_REGISTRY_TEST_SUPPORT_H_
#define ORBENTA_UNINSTALL_TESTING_REGISTRY_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace uninstall {

// Passes every call to the wrapped registry and records it as one line,
// with keys written as "HKLM\path" or "HKCU\path":
//   "CreateKey HKCU\a\b", "OpenKey HKLM\a", "QueryValue HKLM\a name",
//   "SetValue HKLM\a name", "DeleteValue HKLM\a name", "EnumKey HKLM\a 0",
//   "EnumValue HKLM\a 0", "QueryInfoKey HKLM\a", "CloseKey HKLM\a",
//   "DeleteKey HKLM\a" (the parent's path joined with the subkey's).
// A call whose line `fail` accepts is not passed on and fails with
// access denied.
class RecordingRegistry final : public platform::Registry {
 public:
  explicit RecordingRegistry(platform::Registry& target) : target_(target) {}

  std::vector<std::string> calls;
  std::function<bool(const std::string& call)> fail;

  // The recorded calls that begin with prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  platform::Status CreateKey(platform::RegKey parent, const char* subkey, uint32_t access,
                             platform::RegKey* key) override;
  platform::Status OpenKey(platform::RegKey parent, const char* subkey, uint32_t access,
                           platform::RegKey* key) override;
  platform::Status CloseKey(platform::RegKey key) override;
  platform::Status QueryValue(platform::RegKey key, const char* name, uint32_t* type, char* data,
                              uint32_t* size) override;
  platform::Status SetValue(platform::RegKey key, const char* name, uint32_t type, const char* data,
                            uint32_t size) override;
  platform::Status DeleteValue(platform::RegKey key, const char* name) override;
  platform::Status EnumValue(platform::RegKey key, uint32_t index, char* name,
                             uint32_t* length) override;
  platform::Status EnumKey(platform::RegKey key, uint32_t index, char* name,
                           uint32_t* length) override;
  platform::Status QueryInfoKey(platform::RegKey key, uint32_t* subkeys, uint32_t* values) override;
  platform::Status DeleteKey(platform::RegKey parent, const char* subkey) override;
  platform::Status CheckReadable() override { return target_.CheckReadable(); }
  // Batches are passed on, unrecorded.
  void BeginChanges() override { target_.BeginChanges(); }
  platform::Status CommitChanges() override { return target_.CommitChanges(); }
  void DiscardChanges() override { target_.DiscardChanges(); }

 private:
  std::string PathOf(platform::RegKey key) const;
  std::string Join(platform::RegKey parent, const char* subkey) const;
  // Records line; an error when fail accepts it.
  std::optional<platform::Status> Record(std::string line);

  platform::Registry& target_;
  std::map<platform::RegKey, std::string> paths_;
};

// A value to seed: name, type and bytes.
struct SeedValue {
  std::string name;
  uint32_t type;
  std::string data;
};

// Short forms over the system's registry.
void SeedKey(platform::RegKey root, const std::string& path,
             const std::vector<SeedValue>& values = {});
bool KeyExists(platform::RegKey root, const std::string& path);
// The value's type and bytes; nullopt when the key or value is missing.
std::optional<SeedValue> ReadValue(platform::RegKey root, const std::string& path,
                                   const std::string& name);
// Deletes root\path with everything below it.
void DeleteTree(platform::RegKey root, const std::string& path);
// A REG_SZ value with its terminator.
SeedValue Text(const std::string& name, const std::string& text);

inline constexpr char kScratchKey[] = "Software\\Orbenta Uninstall Test";

// Runs each test, when REGISTRY_FILE names a scratch store (ctest sets
// it; Windows builds ignore it), with a RecordingRegistry in place and with the scratch
// key, the reader's keys and the .pdf association keys missing in both roots.
class UninstallRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RecordingRegistry recorder_{platform::SystemRegistry()};

 private:
  bool configured_ = false;
};

}  // namespace uninstall

#endif  // ORBENTA_UNINSTALL_TESTING_REGISTRY_TEST_SUPPORT_H_
