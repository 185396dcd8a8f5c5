// The byte rules for names and texts that every layer shares: which bytes
// change case, and which are trimmed.
//
// Texts are bytes in the program's code page. Only a to z change case, so a
// code-page letter (an Arabic one, say) is never touched and a comparison
// gives the same answer on every machine. Trimming takes blanks, tabs,
// carriage returns and line feeds from the start of a text and blanks (byte
// 32 only) from its end.
#ifndef ORBENTA_PLATFORM_TEXT_RULES_H_
#define ORBENTA_PLATFORM_TEXT_RULES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A code unit (a byte, or a UTF-16 unit) made a capital when it is a to z;
// every other unit unchanged.
constexpr unsigned AsciiUpperUnit(unsigned unit) {
  return unit >= 'a' && unit <= 'z' ? unit - ('a' - 'A') : unit;
}

// `c` made a capital when it is a to z; every other byte unchanged.
constexpr char AsciiUpper(char c) {
  return static_cast<char>(AsciiUpperUnit(static_cast<unsigned char>(c)));
}

// Every byte of `*text` passed through AsciiUpper, in place.
inline void UpperCase(std::string* text) {
  for (char& c : *text) c = AsciiUpper(c);
}

// `text` with every byte passed through AsciiUpper.
inline std::string UpperCased(std::string_view text) {
  std::string upper(text);
  UpperCase(&upper);
  return upper;
}

// `text` with every byte A to Z made small; every other byte unchanged.
inline std::string LowerCased(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

// Orders `a` and `b` as their upper-cased forms compare byte by byte as
// unsigned values, a text before any longer text it begins: negative when
// `a` comes first, 0 when they are equal ignoring case, positive otherwise.
inline int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const int difference =
        static_cast<unsigned char>(AsciiUpper(a[i])) - static_cast<unsigned char>(AsciiUpper(b[i]));
    if (difference != 0) return difference;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// True when `text` begins with `prefix`, ignoring case.
inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
  }
  return true;
}

// True when `a` and `b` are equal, ignoring case.
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// True for the bytes trimmed from the start of a text: blank, tab, carriage
// return and line feed.
constexpr bool IsLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `text` without the blanks, tabs, carriage returns and line feeds it
// begins with.
constexpr std::string_view WithoutLeadingSpace(std::string_view text) {
  while (!text.empty() && IsLeadingSpace(text.front())) text.remove_prefix(1);
  return text;
}

// `text` without the blanks (byte 32 only) it ends with.
constexpr std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` trimmed at both ends; a view into `text`, so it allocates nothing.
constexpr std::string_view TrimmedView(std::string_view text) {
  return WithoutTrailingBlanks(WithoutLeadingSpace(text));
}

}  // namespace platform

#endif  // ORBENTA_PLATFORM_TEXT_RULES_H_
