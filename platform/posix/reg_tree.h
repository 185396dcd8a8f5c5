// The POSIX registry store's contents in memory: two roots of keys, each key
// with its values (in the order they were added) and its subkeys (sorted by
// name), both indexed by name. Key and value names are compared without regard
// to ASCII letter case, as the registry compares them.
//
// Names and texts are ANSI (Windows-1252). A name or text read from a UTF-16
// file that has no ANSI form keeps that form beside its ANSI one (which has
// "?" for each character it lacks), to be written back unchanged. Such a
// name is not the ANSI name it shows: a lookup by ANSI name never finds it,
// as Windows' ANSI functions do not.
#ifndef ORBENTA_PLATFORM_POSIX_REG_TREE_H_
#define ORBENTA_PLATFORM_POSIX_REG_TREE_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/reg_name_index.h"
#include "platform/registry.h"

namespace platform {

struct RegValue {
  std::string name;  // "" is the key's default value
  uint32_t type = kRegNone;
  std::string data;  // the bytes as stored, a text with its terminator
  // The name and the text as UTF-16LE when they have no ANSI form; else
  // empty.
  std::string utf16_name = {};
  std::string utf16_data = {};
};

// Windows' limits, which the store holds as well: a key name of at most 255
// characters, and at most 512 levels of keys below a root.
inline constexpr std::size_t kMaxKeyNameLength = 255;
inline constexpr std::size_t kMaxKeyDepth = 512;

// Compares ASCII letters without regard to case, other bytes as they are:
// < 0, 0 or > 0.
int CompareRegNames(std::string_view a, std::string_view b);

// The same for UTF-16LE names, code unit by code unit.
int CompareUtf16RegNames(std::string_view a, std::string_view b);

class RegTreeKey {
 public:
  explicit RegTreeKey(std::string name = {}, std::string utf16_name = {})
      : name_(std::move(name)), utf16_name_(std::move(utf16_name)) {}
  // Destruction and move assignment take a subtree apart one key at a time,
  // never one stack frame per level, however deep it is.
  ~RegTreeKey();
  RegTreeKey(RegTreeKey&& other) noexcept = default;
  // Leaves this key's former contents in other.
  RegTreeKey& operator=(RegTreeKey&& other) noexcept;

  const std::string& name() const { return name_; }
  const std::string& utf16_name() const { return utf16_name_; }
  const std::deque<RegValue>& values() const { return values_; }
  // Sorted by name. Keys added out of order are sorted here, once, so that
  // adding many costs no more than sorting them.
  const std::vector<std::unique_ptr<RegTreeKey>>& subkeys() const;

  // A name is `name`, with utf16_name when it has no ANSI form. Subkeys and
  // values are found in constant time, whatever their number.
  // nullptr when there is none of that name.
  RegTreeKey* FindSubkey(std::string_view name, std::string_view utf16_name = {}) const;
  // The subkey of that name, added (empty) when missing.
  RegTreeKey& AddSubkey(std::string_view name, std::string_view utf16_name = {});
  // False when there is none of that name.
  bool RemoveSubkey(std::string_view name);

  const RegValue* FindValue(std::string_view name, std::string_view utf16_name = {}) const;
  // Replaces the value of that name (and UTF-16 name) in place, or appends
  // it.
  void SetValue(RegValue value);
  bool RemoveValue(std::string_view name);

 private:
  std::size_t FindValuePosition(std::string_view name, std::string_view utf16_name) const;
  std::size_t FindSubkeyPosition(std::string_view name, std::string_view utf16_name) const;
  void IndexValues();
  void IndexSubkeys() const;

  std::string name_;
  std::string utf16_name_;
  std::deque<RegValue> values_;  // a deque: growing moves no value
  RegNameIndex value_index_;
  // Sorted unless subkeys_sorted_ is false; the index follows their order.
  mutable std::vector<std::unique_ptr<RegTreeKey>> subkeys_;
  mutable RegNameIndex subkey_index_;
  mutable bool subkeys_sorted_ = true;
};

struct RegTree {
  RegTreeKey local_machine{"HKEY_LOCAL_MACHINE"};
  RegTreeKey current_user{"HKEY_CURRENT_USER"};

  // The root key of a predefined handle; nullptr for any other handle.
  RegTreeKey* Root(RegKey key);
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_TREE_H_
