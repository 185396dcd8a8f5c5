// The positions of a registry key's values by name, so that a key of many
// values is read and searched in time linear in their number.
//
// An open-addressing hash table of (hash, position) slots with linear
// probing, kept at most half full: a look-up touches one run of slots and,
// on a hash that matches, the value itself. Names are compared as the
// registry compares them (CompareRegNames, CompareUtf16RegNames).
#ifndef ORBENTA_PLATFORM_POSIX_REG_VALUE_INDEX_H_
#define ORBENTA_PLATFORM_POSIX_REG_VALUE_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace platform {

struct RegValue;

class RegValueIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The position in `values` of the value named name (and utf16_name), or
  // kNone. REQUIRES: `values` is what Add and Rebuild were given.
  std::size_t Find(const std::deque<RegValue>& values, std::string_view name,
                   std::string_view utf16_name) const;

  // Notes that values[position], whose name is in no other value, is there.
  void Add(const std::deque<RegValue>& values, std::size_t position);

  // Indexes `values` anew, after values were removed.
  void Rebuild(const std::deque<RegValue>& values);

 private:
  struct Slot {
    uint32_t hash;
    uint32_t position;  // kEmpty for a free slot
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  static uint32_t Hash(std::string_view name, std::string_view utf16_name);
  // Places a slot in a table that has room for it.
  void Place(Slot slot);
  void Grow();

  std::vector<Slot> slots_;  // a power of two in number, or none
  std::size_t count_ = 0;
};

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_VALUE_INDEX_H_
