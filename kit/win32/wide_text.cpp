/*
 * Decodes program text from its code page into UTF-16 in two passes: one measures, one fills.
 */
#include "kit/win32/wide_text.h"

#include <windows.h>

namespace kit::win32 {

std::wstring WideFromProgramText(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // A first call with no buffer returns the UTF-16 length; passing the byte count means no
  // terminating zero is counted or written.
  const int length = MultiByteToWideChar(kTextCodePage, 0, text.data(), size, nullptr, 0);
  // A conversion error gives empty text.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kTextCodePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace kit::win32
