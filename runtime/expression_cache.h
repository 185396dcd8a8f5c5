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
  // The parsed form of `text` when it was found or parsed lately; else
  // nullptr, and Shared looks further.
  Expression* Recent(std::string_view text) const {
    Expression* recent = recent_[Slot(text)];
    return recent != nullptr && Same(recent->text, text) ? recent : nullptr;
  }

  // The parsed form of `text`, parsing it when it is new. A full cache is
  // emptied first only when `may_clear`: no expression that a running
  // evaluation uses may go. The caller may keep the form for as long as it
  // likes; the cache holds it until it is cleared.
  const std::shared_ptr<Expression>& Shared(std::string_view text, bool may_clear);

  // Forgets every parsed text.
  void Clear();

  // The number of texts parsed so far.
  uint64_t parses() const { return parses_; }

 private:
  static constexpr int kSlotBits = 6;
  static constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

  // Slot and Same read a text eight bytes at a time, the last eight
  // overlapping the ones before when its length is no multiple of eight: call
  // texts are short, and this costs less than a library call.
  static uint64_t Word(std::string_view text, size_t at) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
  }

  static size_t Slot(std::string_view text) {
    uint64_t hash = text.size();
    if (text.size() < 8) {
      for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kMultiplier;
    } else {
      for (size_t at = 0; at + 8 < text.size(); at += 8) {
        hash = (hash ^ Word(text, at)) * kMultiplier;
      }
      hash = (hash ^ Word(text, text.size() - 8)) * kMultiplier;
    }
    return static_cast<size_t>(hash >> (64 - kSlotBits));
  }

  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() < 8) return a == b;
    for (size_t at = 0; at + 8 < a.size(); at += 8) {
      if (Word(a, at) != Word(b, at)) return false;
    }
    return Word(a, a.size() - 8) == Word(b, b.size() - 8);
  }

  // Heterogeneous lookup: the map is searched with the caller's string_view
  // without building a std::string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  std::unordered_map<std::string, std::shared_ptr<Expression>, TextHash, std::equal_to<>> by_text_;
  std::array<Expression*, size_t{1} << kSlotBits> recent_{};
  size_t text_bytes_ = 0;  // the parsed form grows with the text, so this bounds memory
  uint64_t parses_ = 0;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
