#include "uninstall/registry_cleanup.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/os_version.h"
#include "uninstall/registry_context.h"

namespace uninstall {
namespace {

using platform::Registry;
using platform::RegKey;

// Name limits of the enumerations, terminator included.
constexpr uint32_t kValueNameLimit = 500;
constexpr uint32_t kSubkeyNameLimit = 1000;

// Closing a key this code opened has no failure it could act on.
void CloseOpenedKey(Registry& registry, RegKey key) {
  platform::IgnoreFailure(registry.CloseKey(key));
}

// Copies text into out (kMaxPath characters); a text that does not fit
// gives the empty text rather than a cut one.
void CopyFitting(const char* text, char* out) {
  std::size_t length = strnlen(text, kMaxPath);
  if (length == kMaxPath) length = 0;
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// Forms path + "\" + name in child_path (kMaxPath characters); false when
// it does not fit.
bool FormChildPath(const char* path, const char* name, char* child_path) {
  std::size_t path_length = std::strlen(path);
  std::size_t name_length = std::strlen(name);
  if (path_length + 1 + name_length >= kMaxPath) return false;
  std::memcpy(child_path, path, path_length);
  child_path[path_length] = '\\';
  std::memcpy(child_path + path_length + 1, name, name_length + 1);
  return true;
}

int DeleteSubkeysUnder(RegKey root, RegKey key, const char* path);

// Deletes subkey `name` of key (holding `subkeys` subkeys and `values`
// values; child is its open handle when subkeys > 0) by its full path.
int DeleteChild(RegKey root, RegKey child, const char* path, const char* name, uint32_t subkeys,
                uint32_t values) {
  char child_path[kMaxPath];
  if (!FormChildPath(path, name, child_path)) return 0;
  if (subkeys > 0 && DeleteSubkeysUnder(root, child, child_path) == 0) return 0;
  DeleteKeyValues(root, child_path, values);
  return ActiveRegistry().DeleteKey(root, child_path).ok() ? 1 : 0;
}

// Each pass deletes the subkey at index 0, so the next one moves up; the
// number of passes is fixed at the start, which bounds the loop even when a
// deletion leaves its key in place.
int DeleteSubkeysUnder(RegKey root, RegKey key, const char* path) {
  Registry& registry = ActiveRegistry();
  uint32_t count = 0;
  if (!registry.QueryInfoKey(key, &count, nullptr).ok()) count = 0;
  for (uint32_t pass = 0; pass < count; ++pass) {
    char name[kSubkeyNameLimit];
    uint32_t length = kSubkeyNameLimit;
    if (!registry.EnumKey(key, 0, name, &length).ok()) return 0;
    RegKey child{};
    bool opened = registry.OpenKey(key, name, platform::kKeyAllAccess, &child).ok();
    uint32_t subkeys = 0;
    uint32_t values = 0;
    if (!opened || !registry.QueryInfoKey(child, &subkeys, &values).ok()) subkeys = values = 0;
    int result = DeleteChild(root, child, path, name, subkeys, values);
    if (opened) CloseOpenedKey(registry, child);
    if (result == 0) return 0;
  }
  return 1;
}

void DeleteKeyTreeUnder(RegKey root, const char* path) {
  Registry& registry = ActiveRegistry();
  if ((ActiveOsVersion() & platform::kVersion9xFamilyBit) != 0) {
    // That family's RegDeleteKey removes the subkeys as well; a key that
    // cannot be deleted stays, as the cleanup is best effort.
    platform::IgnoreFailure(registry.DeleteKey(root, path));
    return;
  }
  RegKey key{};
  bool opened = registry.OpenKey(root, path, platform::kKeyAllAccess, &key).ok();
  if (opened) {
    DeleteSubkeysUnder(root, key, path);
    uint32_t values = 0;
    if (!registry.QueryInfoKey(key, nullptr, &values).ok()) values = 0;
    DeleteKeyValues(root, path, values);
  }
  // Made even when the key did not open; it fails, and the key stays, while
  // a subkey is left.
  platform::IgnoreFailure(registry.DeleteKey(root, path));
  if (opened) CloseOpenedKey(registry, key);
}

}  // namespace

RegText ReadRegistryText(Registry& registry, RegKey key, const char* name, char* out) {
  uint32_t type = platform::kRegNone;
  uint32_t size = kMaxPath;
  const platform::Status read = registry.QueryValue(key, name, &type, out, &size);
  // The type comes back with kOsMoreData too.
  if (type != platform::kRegSz && type != platform::kRegExpandSz) return RegText::kNone;
  if (read.os_code() == platform::kOsMoreData) return RegText::kTooLong;
  if (!read.ok()) return RegText::kNone;
  const std::size_t length = strnlen(out, size);
  if (length == kMaxPath) return RegText::kTooLong;
  out[length] = '\0';
  return length > 0 ? RegText::kText : RegText::kNone;
}

void RegReadString(RegKey root, const char* subkey, const char* name, const char* default_text,
                   char* out) {
  Registry& registry = ActiveRegistry();
  RegKey key{};
  if (!registry.CreateKey(root, subkey, platform::kKeyQueryValue, &key).ok()) {
    CopyFitting(default_text, out);
    return;
  }
  uint32_t type = platform::kRegNone;
  uint32_t size = 0;
  bool found = registry.QueryValue(key, name, &type, nullptr, &size).ok() &&
               (type == platform::kRegSz || type == platform::kRegExpandSz) &&
               ReadRegistryText(registry, key, name, out) == RegText::kText;
  CloseOpenedKey(registry, key);
  if (!found) CopyFitting(default_text, out);
}

int RegWriteValue(RegKey root, const char* subkey, const char* name, const char* text) {
  Registry& registry = ActiveRegistry();
  RegKey key{};
  if (!registry.CreateKey(root, subkey, platform::kKeySetValue, &key).ok()) return 0;
  // Callers ignore the answer, which tells only whether the key opened.
  platform::IgnoreFailure(registry.SetValue(key, name, platform::kRegSz, text,
                                            static_cast<uint32_t>(std::strlen(text) + 1)));
  CloseOpenedKey(registry, key);
  return 1;
}

// All names are read before any value is deleted: deleting shifts the
// indexes of the values after it.
void DeleteKeyValues(RegKey root, const char* path, long count) {
  Registry& registry = ActiveRegistry();
  RegKey key{};
  if (!registry.OpenKey(root, path, platform::kKeyAllAccess, &key).ok()) return;
  std::vector<std::string> names;
  bool all_read = true;
  for (long index = 0; index < count; ++index) {
    char name[kValueNameLimit];
    uint32_t length = kValueNameLimit;
    if (!registry.EnumValue(key, static_cast<uint32_t>(index), name, &length).ok()) {
      all_read = false;
      break;
    }
    names.emplace_back(name, length);
  }
  if (all_read) {
    for (const std::string& name : names) {
      if (!registry.DeleteValue(key, name.c_str()).ok()) break;
    }
  }
  CloseOpenedKey(registry, key);
}

int DeleteSubkeysLM(RegKey key, const char* path) {
  return DeleteSubkeysUnder(platform::kHkeyLocalMachine, key, path);
}

int DeleteSubkeysCU(RegKey key, const char* path) {
  return DeleteSubkeysUnder(platform::kHkeyCurrentUser, key, path);
}

void DeleteKeyTreeLM(const char* path) { DeleteKeyTreeUnder(platform::kHkeyLocalMachine, path); }

void DeleteKeyTreeCU(const char* path) { DeleteKeyTreeUnder(platform::kHkeyCurrentUser, path); }

}  // namespace uninstall
