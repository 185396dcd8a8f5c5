// Tooltips of the controls of a window: one tooltip control per window.
#ifndef ORBENTA_KIT_WIN32_TOOLTIPS_H_
#define ORBENTA_KIT_WIN32_TOOLTIPS_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// Attaches `text` (program text) as the tooltip of `control`, a child of
// `window`, making the window's tooltip control on first use. An empty text
// is attached too and shows nothing.
void AttachTooltip(HWND window, HWND control, const std::string& text);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_TOOLTIPS_H_
