// The POSIX registry store's contents in memory: two roots of keys, each key
// with its values (in the order they were added) and its subkeys (sorted by
// name). Key and value names are compared without regard to ASCII letter
// case, as the registry compares them.
#ifndef ORBENTA_PLATFORM_POSIX_REG_TREE_H_
#define ORBENTA_PLATFORM_POSIX_REG_TREE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace platform {

struct RegValue {
  std::string name;  // "" is the key's default value
  uint32_t type = kRegNone;
  std::string data;  // the bytes as stored, a text with its terminator
};

// Windows' limits, which the store holds as well: a key name of at most 255
// characters, and at most 512 levels of keys below a root.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;

class RegTreeKey {
 public:
  explicit RegTreeKey(std::string name = {}) : name_(std::move(name)) {}
  // Destruction and move assignment take a subtree apart one key at a time,
  // never one stack frame per level, however deep it is.
  ~RegTreeKey();
  RegTreeKey(RegTreeKey&& other) noexcept = default;
  // Leaves this key's former contents in other.
  RegTreeKey& operator=(RegTreeKey&& other) noexcept;

  const std::string& name() const { return name_; }
  const std::vector<RegValue>& values() const { return values_; }
  const std::vector<std::unique_ptr<RegTreeKey>>& subkeys() const { return subkeys_; }

  // nullptr when there is none of that name.
  RegTreeKey* FindSubkey(std::string_view name) const;
  // The subkey of that name, added (empty) when missing.
  RegTreeKey& AddSubkey(std::string_view name);
  // False when there is none of that name.
  bool RemoveSubkey(std::string_view name);

  const RegValue* FindValue(std::string_view name) const;
  // Replaces the value of that name in place, or appends it.
  void SetValue(RegValue value);
  bool RemoveValue(std::string_view name);

 private:
  std::string name_;
  std::vector<RegValue> values_;
  std::vector<std::unique_ptr<RegTreeKey>> subkeys_;
};

struct RegTree {
  RegTreeKey local_machine{"HKEY_LOCAL_MACHINE"};
  RegTreeKey current_user{"HKEY_CURRENT_USER"};

  // The root key of a predefined handle; nullptr for any other handle.
  RegTreeKey* Root(RegKey key);
};

// Compares ASCII letters without regard to case, other bytes as they are:
// < 0, 0 or > 0.
int CompareRegNames(std::string_view a, std::string_view b);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_TREE_H_
