// Positions in a list of named things (a registry key's values, its
// subkeys) by name, so that a key of many values or subkeys is read and
// searched in time linear in their number.
//
// An open-addressing hash table of (hash, position) slots with linear
// probing, kept at most half full: a look-up touches one run of slots and,
// on a hash that matches, the list itself. The owner hashes each name with
// Hash and tells, for a position, whether it holds the name looked for.
#ifndef ORBENTA_PLATFORM_POSIX_REG_NAME_INDEX_H_
#define ORBENTA_PLATFORM_POSIX_REG_NAME_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class RegNameIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The same for names that the registry takes as one (ASCII letter case
  // ignored, in the ANSI name and in the UTF-16 one).
  static uint32_t Hash(std::string_view name, std::string_view utf16_name);

  // The position added with `hash` for which is_name(position) is true, or
  // kNone.
  template <typename IsName>
  std::size_t Find(uint32_t hash, IsName is_name) const {
    if (slots_.empty()) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == kEmpty) return kNone;
      if (slot.hash == hash && is_name(static_cast<std::size_t>(slot.position))) {
        return slot.position;
      }
    }
  }

  // Adds a position whose name no other position has.
  void Add(uint32_t hash, std::size_t position);

  void Clear();

 private:
  struct Slot {
    uint32_t hash;
    uint32_t position;  // kEmpty for a free slot
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  // Places a slot in a table that has room for it.
  void Place(Slot slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two in number, or none
  std::size_t count_ = 0;
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_NAME_INDEX_H_
