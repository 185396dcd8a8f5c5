#include "runtime/expression_cache.h"

#include <string>
#include <vector>

#include "runtime/evaluator.h"
#include "runtime/parser.h"

namespace rt {

namespace internal {
std::array<CacheSlot, kSlotCount> cache_slots{};
}  // namespace internal

namespace {

static_assert(internal::kMostFilledSlots >= kMaxCachedExpressions,
              "a cache that may start afresh has a slot for every text it holds");

struct Cache {
  ~Cache() { internal::cache_slots.fill({}); }

  std::vector<std::shared_ptr<Expression>> expressions;  // every text parsed since the last clear
  size_t filled_slots = 0;
  size_t text_bytes = 0;  // the parsed form grows with the text, so this bounds memory
  uint64_t parses = 0;
};

Cache& Expressions() {
  static Cache cache;
  return cache;
}

// Takes a free slot for `expression`, whose text no slot holds, while the
// slots have room.
void TakeSlot(Cache& cache, uint64_t hash, uint32_t holder) {
  if (cache.filled_slots >= internal::kMostFilledSlots) return;
  size_t slot = internal::FirstSlot(hash);
  while (internal::cache_slots[slot].expression != nullptr) slot = internal::NextSlot(slot);
  internal::cache_slots[slot] = {internal::Tag(hash), holder, cache.expressions[holder].get()};
  ++cache.filled_slots;
}

// The expression of `text` among those kept, for a text parsed while the
// slots had no room.
std::shared_ptr<Expression> Kept(const Cache& cache, std::string_view text) {
  for (const std::shared_ptr<Expression>& expression : cache.expressions) {
    if (expression->text == text) return expression;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<Expression> CachedExpression(std::string_view text, bool may_clear) {
  Cache& cache = Expressions();
  if (const internal::CacheSlot& found = internal::SlotOf(text); found.expression != nullptr) {
    return cache.expressions[found.holder];
  }
  const bool full = cache.expressions.size() >= kMaxCachedExpressions ||
                    cache.text_bytes + text.size() > kMaxCachedTextBytes;
  if (full && may_clear) ClearCachedExpressions();
  if (cache.filled_slots >= internal::kMostFilledSlots) {
    if (std::shared_ptr<Expression> kept = Kept(cache, text)) return kept;
  }
  ++cache.parses;
  cache.text_bytes += text.size();
  cache.expressions.push_back(std::make_shared<Expression>(Parse(text)));
  TakeSlot(cache, TextHash(text), static_cast<uint32_t>(cache.expressions.size() - 1));
  return cache.expressions.back();
}

void ClearCachedExpressions() {
  Cache& cache = Expressions();
  cache.expressions.clear();
  internal::cache_slots.fill({});
  cache.filled_slots = 0;
  cache.text_bytes = 0;
}

uint64_t CachedExpressionParses() { return Expressions().parses; }

}  // namespace rt
