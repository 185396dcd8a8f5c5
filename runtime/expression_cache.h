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
#include <string_view>

#include "runtime/expression.h"

namespace rt {

// The parsed form of `text` when it was found or parsed lately; else
// nullptr, and CachedExpression looks further.
inline Expression* RecentExpression(std::string_view text);

// The parsed form of `text`, parsing it when it is new. A full cache is
// emptied first only when `may_clear`: no expression that a running
// evaluation uses may go. The caller may keep the form for as long as it
// likes; the cache holds it until it is cleared.
const std::shared_ptr<Expression>& CachedExpression(std::string_view text, bool may_clear);

// Forgets every parsed text.
void ClearCachedExpressions();

// The number of texts parsed so far.
uint64_t CachedExpressionParses();

namespace internal {

inline constexpr int kRecentSlotBits = 6;

// The texts found last, read inline: a slot holds nullptr or an expression
// that the cache holds.
extern std::array<Expression*, size_t{1} << kRecentSlotBits> recent_expressions;

// RecentSlot and SameText read a text eight bytes at a time, the last eight
// overlapping the ones before when its length is no multiple of eight: call
// texts are short, and this costs less than a library call.
inline uint64_t Word(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

inline size_t RecentSlot(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  uint64_t hash = text.size();
  if (text.size() < 8) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kMultiplier;
  } else {
    for (size_t at = 0; at + 8 < text.size(); at += 8) hash = (hash ^ Word(text, at)) * kMultiplier;
    hash = (hash ^ Word(text, text.size() - 8)) * kMultiplier;
  }
  return static_cast<size_t>(hash >> (64 - kRecentSlotBits));
}

inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 8) {
    for (size_t at = 0; at < a.size(); ++at) {
      if (a[at] != b[at]) return false;
    }
    return true;
  }
  for (size_t at = 0; at + 8 < a.size(); at += 8) {
    if (Word(a, at) != Word(b, at)) return false;
  }
  return Word(a, a.size() - 8) == Word(b, b.size() - 8);
}

}  // namespace internal

inline Expression* RecentExpression(std::string_view text) {
  Expression* recent = internal::recent_expressions[internal::RecentSlot(text)];
  return recent != nullptr && internal::SameText(recent->text, text) ? recent : nullptr;
}

}  // namespace rt

#endif  // ORBENTA_RUNTIME_EXPRESSION_CACHE_H_
