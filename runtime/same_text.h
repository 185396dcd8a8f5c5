// Byte equality of two texts for the hot paths, which compare short call
// texts, names and addresses on every call: inline, in words, without a
// library call for the few bytes such texts hold.
#ifndef ORBENTA_RUNTIME_SAME_TEXT_H_
#define ORBENTA_RUNTIME_SAME_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rt {

namespace internal {

template <typename Word>
inline bool SameWord(const char* a, const char* b) {
  Word x;
  Word y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

}  // namespace internal

// Inlined always: the compiler would call it out of line on the hot paths,
// which costs as much as the compare.
[[gnu::always_inline]] inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  constexpr size_t kShort = 64;
  if (n > kShort) return std::memcmp(p, q, n) == 0;
  if (n >= 8) {
    // Whole words, then the last word, which may overlap the one before.
    for (size_t at = 0; at + 8 < n; at += 8) {
      if (!internal::SameWord<uint64_t>(p + at, q + at)) return false;
    }
    return internal::SameWord<uint64_t>(p + n - 8, q + n - 8);
  }
  if (n >= 4) {
    return internal::SameWord<uint32_t>(p, q) && internal::SameWord<uint32_t>(p + n - 4, q + n - 4);
  }
  // One to three bytes: the first, the middle and the last are all of them.
  return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

}  // namespace rt

#endif  // ORBENTA_RUNTIME_SAME_TEXT_H_
