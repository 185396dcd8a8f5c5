// Texts as the program stores them (bytes, Windows-1256 for the Arabic ones)
// turned into the UTF-16 that the wide window functions show, so the Arabic
// reads right whatever the machine's ANSI code page is.
#ifndef ORBENTA_KIT_WIN32_WIDE_TEXT_H_
#define ORBENTA_KIT_WIN32_WIDE_TEXT_H_

#include <string>

namespace kit::win32 {

// The code page the program's texts are stored in.
inline constexpr unsigned kTextCodePage = 1256;

// `text` decoded from Windows-1256. ASCII comes out unchanged; an empty
// text gives an empty one.
std::wstring WideFromProgramText(const std::string& text);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_WIDE_TEXT_H_
