// A hash map keyed by names compared without regard to case (a to z only),
// searchable with a string_view, so a lookup neither upper-cases nor copies.
#ifndef ORBENTA_RUNTIME_NAME_MAP_H_
#define ORBENTA_RUNTIME_NAME_MAP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text_rules.h"

namespace rt {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (char c : name) {
      hash ^= static_cast<unsigned char>(platform::AsciiUpper(c));
      hash *= 1099511628211u;
    }
    return static_cast<size_t>(hash);
  }
};

struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return platform::EqualIgnoringCase(a, b);
  }
};

template <class T>
using NameMap = std::unordered_map<std::string, T, NameHash, NameEqual>;

}  // namespace rt

#endif  // ORBENTA_RUNTIME_NAME_MAP_H_
