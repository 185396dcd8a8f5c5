// The parsed form of every text evaluated so far, so that each text is
// parsed once: a map from text to parsed form, and in front of it the texts
// found last, one per slot picked by a hash of the text, so that a text
// evaluated again and again is found with one compare of its bytes.
//
// The cache holds at most kMaxCachedExpressions texts of at most
// kMaxCachedTextBytes bytes in all (runtime/evaluator.h); past either it
// starts afresh, when its caller allows it.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
#define ORBENTA_RUNTIME_EXPRESSION_CACHE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/expression.h"

namespace rt {

class ExpressionCache {
 public:
  // The parsed form of `text`, parsing it when it is new. A full cache is
  // emptied first only when `may_clear`: no expression that a running
  // evaluation uses may go. The form lives until the cache is cleared.
  Expression& Find(std::string_view text, bool may_clear) {
    Expression* recent = recent_[Slot(text)];
    if (recent != nullptr && recent->text == text) return *recent;
    return *Shared(text, may_clear);
  }

  // The same, shared: the caller may keep it for as long as it likes.
  const std::shared_ptr<Expression>& Shared(std::string_view text, bool may_clear);

  // Forgets every parsed text.
  void Clear();

  // The number of texts parsed so far.
  uint64_t parses() const { return parses_; }

 private:
  static constexpr int kSlotBits = 6;

  // Mixes the text eight bytes at a time.
  static size_t Slot(std::string_view text) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    uint64_t hash = text.size();
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      hash = (hash ^ word) * kMultiplier;
    }
    for (; at < text.size(); ++at) {
      hash = (hash ^ static_cast<unsigned char>(text[at])) * kMultiplier;
    }
    return static_cast<size_t>(hash >> (64 - kSlotBits));
  }

  // Heterogeneous lookup: the map is searched with the caller's string_view
  // without building a std::string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };

  std::unordered_map<std::string, std::shared_ptr<Expression>, TextHash, std::equal_to<>> by_text_;
  std::array<Expression*, size_t{1} << kSlotBits> recent_{};
  size_t text_bytes_ = 0;  // the parsed form grows with the text, so this bounds memory
  uint64_t parses_ = 0;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
