// A map from texts to values for the lookups made on every call: open
// addressing over a table of slots picked by rt::TextHash, at most half
// full, so that finding a text costs its hash, a slot or a few neighbouring
// ones and one compare of its bytes, with no division and no library call.
//
// Values live in one vector in the order they came in: a pointer to one
// stays good until the next Insert or Clear.
//
// Not thread-safe: the framework runs on one thread.
#ifndef ORBENTA_FRAMEWORK_CORE_TEXT_MAP_H_
#define ORBENTA_FRAMEWORK_CORE_TEXT_MAP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/same_text.h"
#include "runtime/text_hash.h"

namespace kv {

template <typename T>
class TextMap {
 public:
  struct Entry {
    std::string text;
    T value;
  };

  // The entry of `text`, or null.
  [[gnu::always_inline]] Entry* Find(std::string_view text) {
    if (entries_.empty()) return nullptr;
    const uint64_t hash = rt::TextHash(text);
    for (size_t slot = First(hash);; slot = Next(slot)) {
      const Slot& found = slots_[slot];
      if (found.entry == 0) return nullptr;
      Entry& entry = entries_[found.entry - 1];
      if (found.hash == hash && rt::SameText(entry.text, text)) return &entry;
    }
  }

  // The entry of `text`, made with a value T() when there was none.
  Entry& Insert(std::string_view text) {
    if (Entry* known = Find(text)) return *known;
    if (2 * (entries_.size() + 1) > slots_.size()) Grow();
    entries_.push_back({std::string(text), T()});
    Place(rt::TextHash(text), entries_.size());
    return entries_.back();
  }

  void Clear() {
    entries_.clear();
    slots_.assign(slots_.size(), Slot());
  }

  size_t size() const { return entries_.size(); }
  std::vector<Entry>& entries() { return entries_; }

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t entry = 0;  // 1-based; 0 for a free slot
  };
  static constexpr int kFirstBits = 4;

  size_t First(uint64_t hash) const { return static_cast<size_t>(hash >> (64 - bits_)); }
  size_t Next(size_t slot) const { return (slot + 1) & (slots_.size() - 1); }

  void Place(uint64_t hash, size_t entry) {
    size_t slot = First(hash);
    while (slots_[slot].entry != 0) slot = Next(slot);
    slots_[slot] = {hash, entry};
  }

  // Twice the slots, every entry placed again.
  void Grow() {
    bits_ = slots_.empty() ? kFirstBits : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot());
    for (size_t entry = 1; entry <= entries_.size(); ++entry) {
      Place(rt::TextHash(entries_[entry - 1].text), entry);
    }
  }

  int bits_ = 0;
  std::vector<Slot> slots_;  // a power of two of them, or none
  std::vector<Entry> entries_;
};

}  // namespace kv

#endif  // ORBENTA_FRAMEWORK_CORE_TEXT_MAP_H_
