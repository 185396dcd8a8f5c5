/*
 * Converts text between single-byte ANSI strings, UTF-16 held as little-endian byte pairs in a
 * std::string, and WTF-8. ANSI bytes 0x80 to 0x9F go through kHighAnsi, and every other byte is
 * the code unit of the same value, so AnsiToUtf16 cannot fail, while Utf16ToAnsi also reports
 * whether every unit had a byte. Utf16ToWtf8 and Wtf8ToUtf16 carry unpaired surrogates through as
 * ordinary code points instead of refusing them.
 */
#include "platform/posix/reg_text.h"

#include <cstdint>

namespace platform {
namespace {

// The code units of the bytes 0x80 to 0x9F; the others stand for themselves.
constexpr char16_t kHighAnsi[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t UnitOfAnsi(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighAnsi[byte - 0x80] : byte;
}

// The ANSI byte of a code unit, or -1.
int AnsiOfUnit(char16_t unit) {
  // Units below 0x80 or from 0xA0 to 0xFF map to themselves; any other unit has a byte only if it
  // appears in kHighAnsi, found by a linear search.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (int i = 0; i < 32; ++i) {
    if (kHighAnsi[i] == unit) return 0x80 + i;
  }
  return -1;
}

// Byte i is the low half and byte i + 1 the high half, so bytes 0x41, 0x00 give 0x0041; callers
// must have checked that i + 1 lies in range.
char16_t UnitAt(std::string_view utf16, std::size_t i) {
  return static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                               static_cast<unsigned char>(utf16[i + 1]) << 8);
}

void AppendUnit(char16_t unit, std::string* out) {
  *out += static_cast<char>(unit & 0xFF);
  *out += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

// Each ANSI byte becomes exactly two bytes, so the reserve is exact.
std::string AnsiToUtf16(std::string_view ansi) {
  std::string utf16;
  utf16.reserve(ansi.size() * 2);
  for (char c : ansi) AppendUnit(UnitOfAnsi(static_cast<unsigned char>(c)), &utf16);
  return utf16;
}

bool Utf16ToAnsi(std::string_view utf16, std::string* ansi) {
  ansi->clear();
  // An odd length is already inexact; the loop stops before the stray last byte, and a '?' is
  // added for it afterwards.
  bool exact = utf16.size() % 2 == 0;
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    const char16_t unit = UnitAt(utf16, i);
    const int byte = AnsiOfUnit(unit);
    if (byte >= 0) {
      *ansi += static_cast<char>(byte);
      continue;
    }
    exact = false;
    *ansi += '?';
    // A valid surrogate pair gives one '?', not two; the check i + 3 < size makes sure both bytes
    // of the low unit exist.
    if (IsHighSurrogate(unit) && i + 3 < utf16.size() && IsLowSurrogate(UnitAt(utf16, i + 2))) {
      i += 2;
    }
  }
  if (utf16.size() % 2 != 0) *ansi += '?';
  return exact;
}

std::string Utf16ToWtf8(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  // A trailing odd byte is dropped.
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    uint32_t code = UnitAt(utf16, i);
    if (IsHighSurrogate(static_cast<char16_t>(code)) && i + 3 < utf16.size() &&
        IsLowSurrogate(UnitAt(utf16, i + 2))) {
      // The pair D83D, DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a lone surrogate skips
      // this step and is written as three bytes.
      code = 0x10000 + ((code - 0xD800) << 10) + (UnitAt(utf16, i + 2) - 0xDC00);
      i += 2;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string Wtf8ToUtf16(std::string_view wtf8) {
  std::string out;
  out.reserve(wtf8.size() * 2);
  for (std::size_t i = 0; i < wtf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(wtf8[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A length of 1 is never whole, so ASCII and stray bytes 0x80 to 0xFF go through the fallback
    // below, each becoming the unit of the same value.
    bool whole = length > 1 && i + length <= wtf8.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(wtf8[i + k]) & 0xC0) == 0x80;
    }
    // In a broken sequence only the lead byte is emitted, and decoding resumes at the very next
    // byte.
    if (!whole) {
      AppendUnit(lead, &out);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3 and 0x07 for 4, so C3
    // A9 gives 3 << 6 | 0x29 = 0xE9.
    uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = code << 6 | (static_cast<unsigned char>(wtf8[i + k]) & 0x3F);
    }
    i += length;
    // This reverses the pairing done in Utf16ToWtf8, so 0x1F600 is split back into D83D and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      AppendUnit(static_cast<char16_t>(0xD800 + (code >> 10)), &out);
      AppendUnit(static_cast<char16_t>(0xDC00 + (code & 0x3FF)), &out);
    } else {
      AppendUnit(static_cast<char16_t>(code), &out);
    }
  }
  return out;
}

}  // namespace platform
