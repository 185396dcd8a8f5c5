// Static text controls with colours of their own. Their brushes live as
// long as the process: the kit ends it when it releases its windows.
#ifndef ORBENTA_KIT_WIN32_LABEL_H_
#define ORBENTA_KIT_WIN32_LABEL_H_

#include <windows.h>

#include <optional>
#include <string>

namespace kit::win32 {

struct LabelLook {
  std::optional<COLORREF> background;  // unset: the system's window colour
  std::optional<COLORREF> foreground;  // unset: the system's window-text colour
};

// Creates a left-aligned static text `text` (program text) at `bounds` in
// `window`'s client area, in `font`, drawn with `look`'s colours.
HWND CreateLabelControl(HWND window, const RECT& bounds, const std::string& text, HFONT font,
                        const LabelLook& look);

// Answers WM_CTLCOLORSTATIC for `control` when it is a label: sets the
// colours on `dc` and returns the background brush; null for any other
// control, which then keeps the system's colours.
HBRUSH LabelColours(HWND control, HDC dc);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_LABEL_H_
