// The parsed form of every text evaluated so far, so that each text is
// parsed once: an open-addressed table of slots picked by a hash of the
// text, read inline, so that finding a text costs its hash, one slot or a
// few neighbouring ones, and one compare of its bytes.
//
// The cache holds at most kMaxCachedExpressions texts of at most
// kMaxCachedTextBytes bytes in all (runtime/evaluator.h); past either it
// starts afresh, when its caller allows it. While it may not, texts parsed
// are still kept alive, and found again while the table has room.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
#define ORBENTA_RUNTIME_EXPRESSION_CACHE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/expression.h"
#include "runtime/same_text.h"
#include "runtime/text_hash.h"

namespace rt {

// The parsed form of `text` when the cache holds it; else nullptr.
inline Expression* FindCachedExpression(std::string_view text);

// The parsed form of `text`, parsing it when it is new. A full cache is
// emptied first only when `may_clear`: no expression that a running
// evaluation uses may go. The caller may keep the form for as long as it
// likes.
std::shared_ptr<Expression> CachedExpression(std::string_view text, bool may_clear);

// Forgets every parsed text.
void ClearCachedExpressions();

// The number of texts parsed so far.
uint64_t CachedExpressionParses();

namespace internal {

// Twice the most texts the cache holds before it starts afresh, so that
// the slots of a full cache are half free and a search ends soon.
inline constexpr int kSlotBits = 13;
inline constexpr size_t kSlotCount = size_t{1} << kSlotBits;
// Slots filled past this stay free: a search always ends at a free slot.
inline constexpr size_t kMostFilledSlots = kSlotCount / 4 * 3;

struct CacheSlot {
  uint32_t tag = 0;                  // the hash's low half; its top bits picked the first slot
  uint32_t holder = 0;               // where the cache keeps the expression's holder
  Expression* expression = nullptr;  // null for a free slot
};

extern std::array<CacheSlot, kSlotCount> cache_slots;

// The top bits of the hash, which every byte reaches.
inline size_t FirstSlot(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kSlotBits)); }

inline size_t NextSlot(size_t slot) { return (slot + 1) & (kSlotCount - 1); }

inline uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash); }

// The slot holding `text`, or a free slot where the search ended.
[[gnu::always_inline]] inline const CacheSlot& SlotOf(std::string_view text) {
  const uint64_t hash = rt::TextHash(text);
  for (size_t slot = FirstSlot(hash);; slot = NextSlot(slot)) {
    const CacheSlot& found = cache_slots[slot];
    if (found.expression == nullptr ||
        (found.tag == Tag(hash) && SameText(found.expression->text, text))) {
      return found;
    }
  }
}

}  // namespace internal

inline Expression* FindCachedExpression(std::string_view text) {
  return internal::SlotOf(text).expression;
}

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
