#include "runtime/expression_cache.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "runtime/evaluator.h"
#include "runtime/parser.h"

namespace rt {

namespace internal {
std::array<Expression*, size_t{1} << kRecentSlotBits> recent_expressions{};
}  // namespace internal

namespace {

// Heterogeneous lookup: the map is searched with the caller's string_view
// without building a std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct Cache {
  ~Cache() { internal::recent_expressions.fill(nullptr); }

  std::unordered_map<std::string, std::shared_ptr<Expression>, TextHash, std::equal_to<>> by_text;
  size_t text_bytes = 0;  // the parsed form grows with the text, so this bounds memory
  uint64_t parses = 0;
};

Cache& Expressions() {
  static Cache cache;
  return cache;
}

}  // namespace

const std::shared_ptr<Expression>& CachedExpression(std::string_view text, bool may_clear) {
  Cache& cache = Expressions();
  std::shared_ptr<Expression>* found = nullptr;
  if (const auto known = cache.by_text.find(text); known != cache.by_text.end()) {
    found = &known->second;
  } else {
    const bool full = cache.by_text.size() >= kMaxCachedExpressions ||
                      cache.text_bytes + text.size() > kMaxCachedTextBytes;
    if (full && may_clear) ClearCachedExpressions();
    ++cache.parses;
    cache.text_bytes += text.size();
    found = &cache.by_text.emplace(std::string(text), std::make_shared<Expression>(Parse(text)))
                 .first->second;
  }
  internal::recent_expressions[internal::RecentSlot(text)] = found->get();
  return *found;
}

void ClearCachedExpressions() {
  Cache& cache = Expressions();
  cache.by_text.clear();
  internal::recent_expressions.fill(nullptr);
  cache.text_bytes = 0;
}

uint64_t CachedExpressionParses() { return Expressions().parses; }

}  // namespace rt
