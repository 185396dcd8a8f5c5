/*
 * RecordingRegistry formats one line per call and hands it to Record, which either returns the
 * test's access-denied error without reaching the wrapped registry or lets the call pass on.
 * Successful opens and creates store the new handle's path in paths_, so later calls on that
 * handle print as "HKLM\a\b", and CloseKey forgets it. The seeding and checking helpers work on
 * the system registry directly, so they never show up in the recorder's calls. SetUp clears the
 * test keys before it installs the recorder, and TearDown removes the recorder before it clears
 * them again.
 */
#include "uninstall/testing/registry_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "uninstall/registry_cleanup.h"
#include "uninstall/registry_context.h"

namespace uninstall {

using platform::RegKey;
using platform::Status;

// A plain prefix test: "DeleteKey HKLM" also matches "DeleteKey HKLM\a\b".
std::vector<std::string> RecordingRegistry::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    if (call.starts_with(prefix)) found.push_back(call);
  }
  return found;
}

// The two roots have fixed names. A handle not opened through this recorder prints as "?".
std::string RecordingRegistry::PathOf(RegKey key) const {
  if (key == platform::kHkeyLocalMachine) return "HKLM";
  if (key == platform::kHkeyCurrentUser) return "HKCU";
  auto it = paths_.find(key);
  return it == paths_.end() ? "?" : it->second;
}

std::string RecordingRegistry::Join(RegKey parent, const char* subkey) const {
  std::string path = PathOf(parent);
  // An empty subkey yields the parent's own path, with no trailing backslash.
  if (subkey[0] != '\0') path += std::string("\\") + subkey;
  return path;
}

std::optional<Status> RecordingRegistry::Record(std::string line) {
  // The line is kept even when the call is then failed, so tests see every attempt, including the
  // failed ones.
  calls.push_back(line);
  if (fail && fail(line)) return Status::Error(platform::kOsAccessDenied, "failed by the test");
  return std::nullopt;
}

Status RecordingRegistry::CreateKey(RegKey parent, const char* subkey, uint32_t access,
                                    RegKey* key) {
  std::string path = Join(parent, subkey);
  if (auto failed = Record("CreateKey " + path)) return *failed;
  Status status = target_.CreateKey(parent, subkey, access, key);
  // Only a successful call maps the handle, so a failed or test-failed open leaves paths_
  // unchanged.
  if (status.ok()) paths_[*key] = path;
  return status;
}

Status RecordingRegistry::OpenKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) {
  std::string path = Join(parent, subkey);
  if (auto failed = Record("OpenKey " + path)) return *failed;
  Status status = target_.OpenKey(parent, subkey, access, key);
  if (status.ok()) paths_[*key] = path;
  return status;
}

Status RecordingRegistry::CloseKey(RegKey key) {
  // A close failed by the test leaves the handle open in the target and its path still mapped.
  if (auto failed = Record("CloseKey " + PathOf(key))) return *failed;
  // The path is forgotten before the target closes the key, even if that close then fails.
  paths_.erase(key);
  return target_.CloseKey(key);
}

Status RecordingRegistry::QueryValue(RegKey key, const char* name, uint32_t* type, char* data,
                                     uint32_t* size) {
  if (auto failed = Record("QueryValue " + PathOf(key) + " " + name)) return *failed;
  return target_.QueryValue(key, name, type, data, size);
}

Status RecordingRegistry::SetValue(RegKey key, const char* name, uint32_t type, const char* data,
                                   uint32_t size) {
  if (auto failed = Record("SetValue " + PathOf(key) + " " + name)) return *failed;
  return target_.SetValue(key, name, type, data, size);
}

Status RecordingRegistry::DeleteValue(RegKey key, const char* name) {
  if (auto failed = Record("DeleteValue " + PathOf(key) + " " + name)) return *failed;
  return target_.DeleteValue(key, name);
}

Status RecordingRegistry::EnumValue(RegKey key, uint32_t index, char* name, uint32_t* length) {
  if (auto failed = Record("EnumValue " + PathOf(key) + " " + std::to_string(index))) {
    return *failed;
  }
  return target_.EnumValue(key, index, name, length);
}

Status RecordingRegistry::EnumKey(RegKey key, uint32_t index, char* name, uint32_t* length) {
  if (auto failed = Record("EnumKey " + PathOf(key) + " " + std::to_string(index))) {
    return *failed;
  }
  return target_.EnumKey(key, index, name, length);
}

Status RecordingRegistry::QueryInfoKey(RegKey key, uint32_t* subkeys, uint32_t* values) {
  if (auto failed = Record("QueryInfoKey " + PathOf(key))) return *failed;
  return target_.QueryInfoKey(key, subkeys, values);
}

Status RecordingRegistry::DeleteKey(RegKey parent, const char* subkey) {
  if (auto failed = Record("DeleteKey " + Join(parent, subkey))) return *failed;
  return target_.DeleteKey(parent, subkey);
}

void SeedKey(RegKey root, const std::string& path, const std::vector<SeedValue>& values) {
  platform::Registry& registry = platform::SystemRegistry();
  RegKey key{};
  // A key that cannot be created seeds nothing and checks nothing. Values are written exactly as
  // given, so string values need Text for their terminator.
  if (!registry.CreateKey(root, path.c_str(), platform::kKeyAllAccess, &key).ok()) return;
  for (const SeedValue& value : values) {
    EXPECT_TRUE(registry
                    .SetValue(key, value.name.c_str(), value.type, value.data.data(),
                              static_cast<uint32_t>(value.data.size()))
                    .ok());
  }
  EXPECT_TRUE(registry.CloseKey(key).ok());
}

bool KeyExists(RegKey root, const std::string& path) {
  platform::Registry& registry = platform::SystemRegistry();
  RegKey key{};
  if (!registry.OpenKey(root, path.c_str(), platform::kKeyQueryValue, &key).ok()) return false;
  EXPECT_TRUE(registry.CloseKey(key).ok());
  return true;
}

std::optional<SeedValue> ReadValue(RegKey root, const std::string& path, const std::string& name) {
  platform::Registry& registry = platform::SystemRegistry();
  RegKey key{};
  if (!registry.OpenKey(root, path.c_str(), platform::kKeyQueryValue, &key).ok()) {
    return std::nullopt;
  }
  // QueryValue is given the buffer's 4096 bytes as size and reports back the value's length, and
  // the data is cut to that length on success.
  SeedValue value{name, platform::kRegNone, std::string(4096, '\0')};
  uint32_t size = static_cast<uint32_t>(value.data.size());
  bool found = registry.QueryValue(key, name.c_str(), &value.type, value.data.data(), &size).ok();
  EXPECT_TRUE(registry.CloseKey(key).ok());
  if (!found) return std::nullopt;
  value.data.resize(size);
  return value;
}

namespace {

// Deletes every subkey of key, by names relative to it: a path from the
// root may be too long for the registry to open.
void DeleteSubkeysOf(platform::Registry& registry, RegKey key) {
  char name[1024];
  // EnumKey overwrites length, so it is reset before every call.
  uint32_t length = sizeof name;
  // The index is always 0 because the previous first subkey has just been deleted. The loop ends
  // once enumeration fails, meaning no subkeys are left.
  while (registry.EnumKey(key, 0, name, &length).ok()) {
    RegKey child{};
    // A child that cannot be opened is still tried for deletion below.
    if (registry.OpenKey(key, name, platform::kKeyAllAccess, &child).ok()) {
      DeleteSubkeysOf(registry, child);
      EXPECT_TRUE(registry.CloseKey(child).ok());
    }
    // Stopping on a failed delete prevents enumerating the same first name forever.
    if (!registry.DeleteKey(key, name).ok()) return;
    length = sizeof name;
  }
}

}  // namespace

void DeleteTree(RegKey root, const std::string& path) {
  platform::Registry& registry = platform::SystemRegistry();
  RegKey key{};
  // A missing key leaves nothing to delete.
  if (!registry.OpenKey(root, path.c_str(), platform::kKeyAllAccess, &key).ok()) return;
  DeleteSubkeysOf(registry, key);
  EXPECT_TRUE(registry.CloseKey(key).ok());
  // A key that stays shows in the checks of the test that left it.
  platform::IgnoreFailure(registry.DeleteKey(root, path.c_str()));
}

SeedValue Text(const std::string& name, const std::string& text) {
  // The terminator becomes part of the data and its size, so "ab" is stored as 3 bytes.
  return {name, platform::kRegSz, text + '\0'};
}

namespace {

void ClearTestKeys() {
  // DeleteTree returns at once for a path that is missing, so clearing an already clean store
  // costs only failed opens.
  for (RegKey root : {platform::kHkeyLocalMachine, platform::kHkeyCurrentUser}) {
    for (const char* path : kReaderKeyList) DeleteTree(root, path);
    for (const char* path :
         {kScratchKey, "Software\\Pellow Software",
          "Software\\Local AppWizard-Generated Applications", "Software\\Classes\\.pdf",
          "SOFTWARE\\Classes\\MIME\\Database\\Content Type\\application/pdf",
          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf"}) {
      DeleteTree(root, path);
    }
  }
}

}  // namespace

void UninstallRegistryTest::SetUp() {
  // The tests delete the reader's keys: never in a user's own store.
  configured_ = std::getenv("REGISTRY_FILE") != nullptr;
  ASSERT_TRUE(configured_) << "set REGISTRY_FILE to a scratch file (ctest does)";
  ClearTestKeys();
  SetRegistryForTesting(&recorder_);
}

void UninstallRegistryTest::TearDown() {
  if (!configured_) return;
  SetRegistryForTesting(nullptr);
  // A test may override the reported OS version, and that override is undone here so it cannot
  // leak into the next test.
  SetOsVersionForTesting(std::nullopt);
  // The clearing runs after the recorder is removed, so it goes straight to the system registry.
  ClearTestKeys();
}

}  // namespace uninstall
