// Buttons the kit draws itself: face, picture, caption, hover highlight and
// focus rectangle.
#ifndef ORBENTA_KIT_WIN32_OWNER_BUTTON_H_
#define ORBENTA_KIT_WIN32_OWNER_BUTTON_H_

#include <windows.h>

#include <optional>
#include <string>

namespace kit::win32 {

enum class PictureSide {
  kAbove,   // picture above the caption
  kBeside,  // picture left of the caption
};

struct ButtonLook {
  std::string caption;                 // program text
  std::optional<COLORREF> foreground;  // unset: the system's button-text colour
  std::string picture;                 // bitmap file or resource; "" for none
  PictureSide side = PictureSide::kBeside;
};

// Creates an owner-drawn button at `bounds` in `window`'s client area with
// `font` and `look`. Its window procedure is replaced by one that tracks the
// mouse for the hover highlight; clicks reach `window` as BN_CLICKED.
HWND CreateOwnerButtonControl(HWND window, const RECT& bounds, HFONT font, const ButtonLook& look);

// Paints an owner-drawn button for `window`'s WM_DRAWITEM. Returns false
// when the item is not one of these buttons.
bool PaintOwnerButton(const DRAWITEMSTRUCT& item);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_OWNER_BUTTON_H_
