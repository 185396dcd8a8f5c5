// The texts of the POSIX registry store: ANSI (Windows-1252) and UTF-16.
//
// ANSI is taken as Windows converts it: each of its 256 bytes stands for one
// UTF-16 code unit (the five bytes that Windows-1252 leaves undefined for
// U+0081, U+008D, U+008F, U+0090 and U+009D), so that any ANSI text goes to
// UTF-16 and back unchanged.
#ifndef ORBENTA_PLATFORM_POSIX_REG_TEXT_H_
#define ORBENTA_PLATFORM_POSIX_REG_TEXT_H_

#include <string>
#include <string_view>

namespace platform {

// The UTF-16LE bytes of an ANSI text.
std::string AnsiToUtf16(std::string_view ansi);

// The ANSI form of UTF-16LE bytes. True when it is exact; false when a
// character has none or the bytes are odd in number: *ansi then holds "?"
// in place of each such character (a surrogate pair is one) and of an odd
// last byte.
bool Utf16ToAnsi(std::string_view utf16, std::string* ansi);

// UTF-16LE to UTF-8 and back, for any sequence of code units: an unpaired
// surrogate is written as any other unit (the generalized UTF-8 that keeps
// such names), so that the two are exact inverses. Utf16ToWtf8 ignores an
// odd last byte; Wtf8ToUtf16 takes a byte that begins no sequence as itself.
std::string Utf16ToWtf8(std::string_view utf16);
std::string Wtf8ToUtf16(std::string_view wtf8);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_POSIX_REG_TEXT_H_
