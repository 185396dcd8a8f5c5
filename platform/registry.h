// The registry: keys under two predefined roots, each key holding typed
// values and subkeys.
//
// The operations mirror the ANSI advapi32 calls one to one, so code written
// over them behaves alike on both backends: the Win32 backend calls advapi32;
// the POSIX backend keeps the registry in one text file (posix/reg_file_store.h).
// Key paths are relative to the key given, use backslashes and are compared
// without regard to letter case. Every call returns a Status whose code is the
// one advapi32 would return (kOsFileNotFound for a missing key or value,
// kOsMoreData for a buffer that is too small, kOsNoMoreItems past the last
// index, kOsAccessDenied for a key handle opened without the right).
//
// Thread safety: one thread at a time per Registry object.
#ifndef ORBENTA_PLATFORM_REGISTRY_H_
#define ORBENTA_PLATFORM_REGISTRY_H_

#include <cstdint>

#include "platform/status.h"

namespace platform {

// An open key, or one of the predefined roots. The values are those of the
// Windows HKEY, sign-extended as Windows defines them on both word sizes.
enum class RegKey : std::uintptr_t {};
inline constexpr RegKey kHkeyCurrentUser =
    static_cast<RegKey>(static_cast<std::uintptr_t>(std::intptr_t{-0x7FFFFFFF}));
inline constexpr RegKey kHkeyLocalMachine =
    static_cast<RegKey>(static_cast<std::uintptr_t>(std::intptr_t{-0x7FFFFFFE}));

// Value types, numbered as Windows numbers them. Do not change: the store
// file writes them as "hex(N)".
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;

// Access rights of a key handle, with the Windows bits.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyAllAccess = 0xF003F;

class Registry {
 public:
  virtual ~Registry() = default;

  // Opens parent\subkey, creating every missing key on the way, and stores
  // the new handle in *key. The empty subkey opens parent itself again.
  virtual Status CreateKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) = 0;
  // Opens an existing parent\subkey; kOsFileNotFound when it is missing.
  virtual Status OpenKey(RegKey parent, const char* subkey, uint32_t access, RegKey* key) = 0;
  // Releases a handle from CreateKey or OpenKey. Roots need no closing.
  virtual Status CloseKey(RegKey key) = 0;

  // The type and data of value `name` ("" is the key's default value).
  // With data == nullptr only *type and *size (bytes) are returned. Else
  // *size is the capacity of data on entry and the bytes stored on return;
  // kOsMoreData (data undefined, *size the bytes needed) when it is too small.
  // type may be nullptr.
  virtual Status QueryValue(RegKey key, const char* name, uint32_t* type, char* data,
                            uint32_t* size) = 0;
  // Stores `size` bytes of `data` as value `name` of type `type`.
  virtual Status SetValue(RegKey key, const char* name, uint32_t type, const char* data,
                          uint32_t size) = 0;
  virtual Status DeleteValue(RegKey key, const char* name) = 0;

  // The name of the value (EnumValue) or subkey (EnumKey) at `index` (from 0,
  // in a stable order). *length is the capacity of name in characters, the
  // terminator included, on entry, and the name's length on return;
  // kOsMoreData when the name and its terminator do not fit.
  virtual Status EnumValue(RegKey key, uint32_t index, char* name, uint32_t* length) = 0;
  virtual Status EnumKey(RegKey key, uint32_t index, char* name, uint32_t* length) = 0;
  // The numbers of subkeys and of values of key; either pointer may be nullptr.
  virtual Status QueryInfoKey(RegKey key, uint32_t* subkeys, uint32_t* values) = 0;

  // Deletes parent\subkey with its values. It fails (kOsAccessDenied) while
  // the key has subkeys.
  virtual Status DeleteKey(RegKey parent, const char* subkey) = 0;

  // Whether the registry can be read at all, for callers that must not take
  // a registry they cannot read for one without their keys. advapi32: always.
  // The POSIX store: not when its file cannot be read, is no regular file,
  // is larger than its limit or does not parse (the message names the file,
  // and the line where it does not parse), when its lock file is no regular
  // file (the message names the lock), nor when memory runs out.
  virtual Status CheckReadable() = 0;

  // Gathers the changes made from here to the matching CommitChanges into
  // one, for callers that change many keys in one step. The POSIX store
  // takes its lock and reads its file once here, makes each change in memory
  // (the calls in between see them, and other writers wait), and writes the
  // file once at CommitChanges: a crash or a failed write in between leaves
  // the store as it was before BeginChanges. When the store cannot be locked
  // here, each change is made (or fails) on its own, as outside a batch.
  // Pairs nest; only the outermost one writes. advapi32 makes every call a
  // change of its own: there these do nothing, and nothing can be dropped.
  virtual void BeginChanges() {}
  // Writes the gathered changes, all or none; a failure leaves the store as
  // it was before BeginChanges.
  virtual Status CommitChanges() { return Status::Ok(); }
  // Drops the gathered changes (an inner pair's drop drops the outer one's
  // too): the store stays as it was before BeginChanges.
  virtual void DiscardChanges() {}
};

// One batch of changes (Registry::BeginChanges) for the life of this
// object: Commit writes them; an object that ends without Commit (an
// exception passing through) drops them.
class RegistryChanges {
 public:
  explicit RegistryChanges(Registry& registry) : registry_(registry) { registry_.BeginChanges(); }
  ~RegistryChanges() {
    if (open_) registry_.DiscardChanges();
  }
  RegistryChanges(const RegistryChanges&) = delete;
  RegistryChanges& operator=(const RegistryChanges&) = delete;

  Status Commit() {
    open_ = false;
    return registry_.CommitChanges();
  }

 private:
  Registry& registry_;
  bool open_ = true;
};

// The registry of this system: advapi32 on Windows; on POSIX the store file
// named by $REGISTRY_FILE, else $XDG_CONFIG_HOME/registry.reg, else
// ~/.config/registry.reg, resolved at the first call.
Registry& SystemRegistry();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_REGISTRY_H_
