#include "runtime/expression_cache.h"

#include <utility>

#include "runtime/evaluator.h"
#include "runtime/parser.h"

namespace rt {

const std::shared_ptr<Expression>& ExpressionCache::Shared(std::string_view text, bool may_clear) {
  const auto found = by_text_.find(text);
  if (found != by_text_.end()) {
    recent_[Slot(text)] = found->second.get();
    return found->second;
  }
  const bool full =
      by_text_.size() >= kMaxCachedExpressions || text_bytes_ + text.size() > kMaxCachedTextBytes;
  if (full && may_clear) Clear();
  ++parses_;
  text_bytes_ += text.size();
  const auto added = by_text_.emplace(std::string(text), std::make_shared<Expression>(Parse(text)));
  recent_[Slot(text)] = added.first->second.get();
  return added.first->second;
}

void ExpressionCache::Clear() {
  by_text_.clear();
  recent_.fill(nullptr);
  text_bytes_ = 0;
}

}  // namespace rt
