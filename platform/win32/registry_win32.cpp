// The registry over the ANSI advapi32 calls. RegKey values are HKEY values,
// the predefined roots included, so handles pass through unchanged.
#include <windows.h>

#include <string>

#include "platform/registry.h"
#include "platform/win32/error_map.h"

namespace platform {
namespace {

HKEY ToHkey(RegKey key) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(key)); }
RegKey FromHkey(HKEY key) { return static_cast<RegKey>(reinterpret_cast<std::uintptr_t>(key)); }

// Maps a registry return code to a Status. On failure the message names the call and the quoted
// key or value name, followed by the system text. Calls that have no name pass an empty one and
// get a pair of empty quotes.
Status Result(LONG code, const char* operation, const char* name) {
  if (code == ERROR_SUCCESS) return Status::Ok();
  return WindowsStatus(std::string(operation) + " \"" + name + "\"", static_cast<uint32_t>(code));
}

// Registry over advapi32. It holds no state, so the single static instance serves every caller.
class Advapi32Registry final : public Registry {
 public:
  // The key is created when it is missing and opened otherwise. `*key` is written only on success,
  // so after a failure the caller's value stays as it was.
  Status CreateKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) override {
    HKEY opened = nullptr;
    LONG code = RegCreateKeyExA(ToHkey(parent), subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                nullptr, &opened, nullptr);
    if (code == ERROR_SUCCESS) *key = FromHkey(opened);
    return Result(code, "RegCreateKeyEx", subkey);
  }

  Status OpenKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) override {
    HKEY opened = nullptr;
    LONG code = RegOpenKeyExA(ToHkey(parent), subkey, 0, access, &opened);
    if (code == ERROR_SUCCESS) *key = FromHkey(opened);
    return Result(code, "RegOpenKeyEx", subkey);
  }

  Status CloseKey(RegKey key) override {
    return Result(RegCloseKey(ToHkey(key)), "RegCloseKey", "");
  }

  Status QueryValue(RegKey key, const char* name, uint32_t* type, char* data,
                    uint32_t* size) override {
    DWORD value_type = REG_NONE;
    // On entry `*size` is the buffer's capacity. On success it becomes the number of bytes stored;
    // with ERROR_MORE_DATA it becomes the size needed. A caller can then grow the buffer and
    // retry, even though the Status reports a failure.
    DWORD value_size = *size;
    LONG code = RegQueryValueExA(ToHkey(key), name, nullptr, &value_type,
                                 reinterpret_cast<BYTE*>(data), &value_size);
    if (code == ERROR_SUCCESS || code == ERROR_MORE_DATA) {
      // `type` may be null when the caller does not need it.
      if (type != nullptr) *type = value_type;
      *size = value_size;
    }
    return Result(code, "RegQueryValueEx", name);
  }

  Status SetValue(RegKey key, const char* name, uint32_t type, const char* data,
                  uint32_t size) override {
    return Result(
        RegSetValueExA(ToHkey(key), name, 0, type, reinterpret_cast<const BYTE*>(data), size),
        "RegSetValueEx", name);
  }

  Status DeleteValue(RegKey key, const char* name) override {
    return Result(RegDeleteValueA(ToHkey(key), name), "RegDeleteValue", name);
  }

  Status EnumValue(RegKey key, uint32_t index, char* name, uint32_t* length) override {
    // As in QueryValue, `*length` carries the buffer size in and, only on success, the name's
    // length out. An index past the last value fails with ERROR_NO_MORE_ITEMS, which ends an
    // enumeration.
    DWORD name_length = *length;
    LONG code =
        RegEnumValueA(ToHkey(key), index, name, &name_length, nullptr, nullptr, nullptr, nullptr);
    if (code == ERROR_SUCCESS) *length = name_length;
    return Result(code, "RegEnumValue", "");
  }

  Status EnumKey(RegKey key, uint32_t index, char* name, uint32_t* length) override {
    DWORD name_length = *length;
    LONG code =
        RegEnumKeyExA(ToHkey(key), index, name, &name_length, nullptr, nullptr, nullptr, nullptr);
    if (code == ERROR_SUCCESS) *length = name_length;
    return Result(code, "RegEnumKeyEx", "");
  }

  Status QueryInfoKey(RegKey key, uint32_t* subkeys, uint32_t* values) override {
    DWORD subkey_count = 0;
    DWORD value_count = 0;
    LONG code = RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, &subkey_count, nullptr,
                                 nullptr, &value_count, nullptr, nullptr, nullptr, nullptr);
    // Either count pointer may be null; both are written only on success.
    if (code == ERROR_SUCCESS) {
      if (subkeys != nullptr) *subkeys = subkey_count;
      if (values != nullptr) *values = value_count;
    }
    return Result(code, "RegQueryInfoKey", "");
  }

  Status DeleteKey(RegKey parent, const char* subkey) override {
    return Result(RegDeleteKeyA(ToHkey(parent), subkey), "RegDeleteKey", subkey);
  }

  // The system's registry is always there to be read.
  Status CheckReadable() override { return Status::Ok(); }
};

}  // namespace

// A function-local static, built on first use and shared by all callers.
Registry& SystemRegistry() {
  static Advapi32Registry registry;
  return registry;
}

}  // namespace platform
