// A hash of a text for the lookups on every call (the evaluator's cache of
// parsed texts, the framework's memo of method calls): it reads the text
// eight bytes at a time, the last eight overlapping the ones before when its
// length is no multiple of eight, as call texts are short and this costs
// less than a library call. Take a slot from its top bits, which every byte
// reaches.
#ifndef ORBENTA_RUNTIME_TEXT_HASH_H_
#define ORBENTA_RUNTIME_TEXT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rt {

namespace internal {

inline uint64_t Word(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

}  // namespace internal

[[gnu::always_inline]] inline uint64_t TextHash(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  uint64_t hash = text.size();
  if (text.size() < 8) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kMultiplier;
  } else {
    for (size_t at = 0; at + 8 < text.size(); at += 8) {
      hash = (hash ^ internal::Word(text, at)) * kMultiplier;
    }
    hash = (hash ^ internal::Word(text, text.size() - 8)) * kMultiplier;
  }
  return hash;
}

}  // namespace rt

#endif  // ORBENTA_RUNTIME_TEXT_HASH_H_
