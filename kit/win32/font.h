// Fonts for the labels and buttons.
#ifndef ORBENTA_KIT_WIN32_FONT_H_
#define ORBENTA_KIT_WIN32_FONT_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

struct FontLook {
  std::string face;
  int points = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

// A font of `look`, its size in points at the screen's resolution. The caller
// deletes it with DeleteObject.
HFONT MakeFont(const FontLook& look);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_FONT_H_
