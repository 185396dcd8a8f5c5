/*
 * Maps each value's name hash to its position in a key's deque of values, in a power-of-two table
 * probed linearly. Add grows the table before it would pass half full, so every probe run ends at
 * a free slot. Rebuild re-adds every value after removals have shifted positions.
 */
#include "platform/posix/reg_value_index.h"

#include <utility>

#include "platform/posix/reg_tree.h"

namespace platform {

// The 0xFF closer keeps the two parts apart: ("ab", "") and ("a", "b") hash differently.
uint32_t RegValueIndex::Hash(std::string_view name, std::string_view utf16_name) {
  // FNV-1a over the bytes with ASCII letters in upper case (a UTF-16 name's
  // ASCII units compare the same way), each part closed by a byte that no
  // folded letter is.
  uint32_t hash = 2166136261u;
  for (std::string_view part : {name, utf16_name}) {
    for (char c : part) {
      const unsigned char byte = static_cast<unsigned char>(c);
      hash = (hash ^ (byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte)) * 16777619u;
    }
    hash = (hash ^ 0xFFu) * 16777619u;
  }
  return hash;
}

std::size_t RegValueIndex::Find(const std::deque<RegValue>& values, std::string_view name,
                                std::string_view utf16_name) const {
  // No table yet means no values, and the mask below needs at least one slot.
  if (slots_.empty()) return kNone;
  const uint32_t hash = Hash(name, utf16_name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.position == kEmpty) return kNone;
    if (slot.hash != hash) continue;
    const RegValue& value = values[slot.position];
    if (CompareRegNames(value.name, name) == 0 &&
        CompareUtf16RegNames(value.utf16_name, utf16_name) == 0) {
      return slot.position;
    }
  }
}

void RegValueIndex::Add(const std::deque<RegValue>& values, std::size_t position) {
  // Example: with 4 entries in 8 slots, adding a fifth gives 10 > 8, so the table doubles to 16
  // first.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const RegValue& value = values[position];
  Place({Hash(value.name, value.utf16_name), static_cast<uint32_t>(position)});
  ++count_;
}

void RegValueIndex::Rebuild(const std::deque<RegValue>& values) {
  slots_.clear();
  count_ = 0;
  for (std::size_t position = 0; position < values.size(); ++position) Add(values, position);
}

void RegValueIndex::Place(Slot slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots_[i].position != kEmpty) i = (i + 1) & mask;
  slots_[i] = slot;
}

void RegValueIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  // Slots keep their hash, so growing places them again without reading any name.
  slots_.assign(old.empty() ? 8 : old.size() * 2, Slot{0, kEmpty});
  for (const Slot& slot : old) {
    if (slot.position != kEmpty) Place(slot);
  }
}

}  // namespace platform
