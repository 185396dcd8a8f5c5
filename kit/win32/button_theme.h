// The system's visual style for push-button faces, where one is active.
// The theme library is looked up at run time, so the program also starts on
// systems that have none.
#ifndef ORBENTA_KIT_WIN32_BUTTON_THEME_H_
#define ORBENTA_KIT_WIN32_BUTTON_THEME_H_

#include <windows.h>

namespace kit::win32 {

enum class FaceState { kNormal, kHot, kPressed, kDisabled };

// Draws a push-button face of `state` over `bounds` in the visual style
// active for `button`. Returns false, drawing nothing, when no visual style
// is active for the program.
bool DrawThemedButtonFace(HWND button, HDC dc, const RECT& bounds, FaceState state);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_BUTTON_THEME_H_
