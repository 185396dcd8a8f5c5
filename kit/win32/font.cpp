#include "kit/win32/font.h"

#include "kit/win32/wide_text.h"

namespace kit::win32 {

HFONT MakeFont(const FontLook& look) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height, which is what points
  // measure.
  const int height = -MulDiv(look.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  const std::wstring face = WideFromProgramText(look.face);
  return CreateFontW(height, 0, 0, 0, look.bold ? FW_BOLD : FW_NORMAL, look.italic, look.underline,
                     look.strikeout, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

}  // namespace kit::win32
