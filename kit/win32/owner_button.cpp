/*
 * Creates and paints owner-drawn push buttons. CreateOwnerButtonControl makes the BUTTON child,
 * records its caption, font, colour and picture in a process-wide map keyed by window, and
 * subclasses it with TrackingProcedure. That procedure sets the hover flag on the first mouse
 * move, clears it on WM_MOUSELEAVE and repaints. PaintOwnerButton, called for the parent's
 * WM_DRAWITEM, looks the button up and draws the face, then the picture and caption, then the
 * focus rectangle. Nothing here erases map entries, so a button's state is found for as long as
 * its handle is asked about.
 */
#include "kit/win32/owner_button.h"

#include <algorithm>
#include <map>

#include "kit/win32/button_theme.h"
#include "kit/win32/picture.h"
#include "kit/win32/wide_text.h"

namespace kit::win32 {

namespace {

// Gap between the picture and the caption, and the focus rectangle's inset.
constexpr int kPictureGap = 4;
// Three pixels in from each edge: a 100 by 30 button gets its focus rectangle from 3 to 97 across
// and 3 to 27 down.
constexpr int kFocusInset = 3;

// State kept between creation and painting; system_procedure is the BUTTON class procedure that
// TrackingProcedure forwards every message to.
struct Button {
  WNDPROC system_procedure = nullptr;
  HFONT font = nullptr;
  std::wstring caption;
  COLORREF foreground = 0;
  HBITMAP picture = nullptr;
  SIZE picture_size{0, 0};
  PictureSide side = PictureSide::kBeside;
  // True from the first WM_MOUSEMOVE until WM_MOUSELEAVE; it selects the hot face.
  bool hover = false;
};

// Every owner-drawn button, by window; only the GUI thread touches it. The
// buttons live as long as the process.
std::map<HWND, Button>& Buttons() {
  static std::map<HWND, Button> buttons;
  return buttons;
}

// Uses find rather than operator[] so a lookup never adds an entry; null for windows not made by
// CreateOwnerButtonControl.
Button* Find(HWND window) {
  const auto found = Buttons().find(window);
  return found == Buttons().end() ? nullptr : &found->second;
}

LRESULT CALLBACK TrackingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Button* button = Find(window);
  // With no entry there is no system procedure to forward to, so the default procedure answers.
  if (button == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // Only the first move after the mouse enters asks for a leave notice; the notice ends once
  // WM_MOUSELEAVE arrives, so it is asked for again on the next entry.
  if (message == WM_MOUSEMOVE && !button->hover) {
    button->hover = true;
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
    TrackMouseEvent(&track);
    // FALSE leaves the background unerased, since the owner draw repaints the whole face.
    InvalidateRect(window, nullptr, FALSE);
  } else if (message == WM_MOUSELEAVE) {
    button->hover = false;
    InvalidateRect(window, nullptr, FALSE);
  }
  // Every message, the hover ones included, still reaches the button's own procedure so clicks,
  // focus and the WM_DRAWITEM requests keep working.
  return CallWindowProcW(button->system_procedure, window, message, wparam, lparam);
}

// Measures the caption in the font already selected into dc; DT_CALCRECT only computes the
// rectangle and draws nothing. An empty caption gives zero size, which DrawContent reads as no
// text.
SIZE CaptionSize(HDC dc, const Button& button) {
  SIZE size{0, 0};
  if (button.caption.empty()) return size;
  RECT measured{0, 0, 0, 0};
  DrawTextW(dc, button.caption.c_str(), static_cast<int>(button.caption.size()), &measured,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  size.cx = measured.right - measured.left;
  size.cy = measured.bottom - measured.top;
  return size;
}

void DrawFace(const DRAWITEMSTRUCT& item, const Button& button, bool pressed) {
  const RECT bounds = item.rcItem;
  // Disabled outranks pressed, and pressed outranks hover.
  FaceState state = FaceState::kNormal;
  if (item.itemState & ODS_DISABLED) {
    state = FaceState::kDisabled;
  } else if (pressed) {
    state = FaceState::kPressed;
  } else if (button.hover) {
    state = FaceState::kHot;
  }
  // When the themed face is drawn, the classic drawing below is skipped.
  if (DrawThemedButtonFace(item.hwndItem, item.hDC, bounds, state)) return;
  RECT face = bounds;
  // Classic fallback: a push-button frame, drawn sunken while pressed.
  DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  if (state == FaceState::kHot) {
    // The classic face has no hot look of its own: a frame in the hot-track
    // colour marks the button under the mouse.
    RECT highlight = bounds;
    // One pixel in, so the hot frame sits just inside the push frame's outer edge.
    InflateRect(&highlight, -1, -1);
    FrameRect(item.hDC, &highlight, GetSysColorBrush(COLOR_HOTLIGHT));
  }
}

// The picture drawn transparently: the colour of its first pixel lets the
// face show through. Loading maps that colour only in pictures with a colour
// table; this covers true-colour pictures too.
void DrawPicture(HDC dc, const Button& button, int x, int y) {
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, button.picture);
  // The top-left pixel's colour becomes the key; every pixel of that colour, anywhere in the
  // picture, is left undrawn.
  const COLORREF key = GetPixel(source, 0, 0);
  // Source and target have the same size, so this is a keyed copy without stretching.
  TransparentBlt(dc, x, y, button.picture_size.cx, button.picture_size.cy, source, 0, 0,
                 button.picture_size.cx, button.picture_size.cy, key);
  // The original bitmap goes back before DeleteDC so the button's picture is not left selected in
  // a deleted DC.
  SelectObject(source, old);
  DeleteDC(source);
}

// Picture and caption, centred together in the button: stacked for a
// picture above, side by side for a picture beside.
void DrawContent(const DRAWITEMSTRUCT& item, const Button& button, bool pressed) {
  HDC dc = item.hDC;
  // The button's font is selected so measuring matches drawing; the old font is put back at the
  // end.
  HGDIOBJ old_font = SelectObject(dc, button.font);
  const SIZE text = CaptionSize(dc, button);
  // A picture that failed to load counts as 0 by 0 and takes no room.
  const SIZE picture = button.picture != nullptr ? button.picture_size : SIZE{0, 0};
  // The gap is added only when both a picture and a caption are present.
  const bool both = picture.cx > 0 && text.cx > 0;
  const bool above = button.side == PictureSide::kAbove;
  // Beside: a 16 by 16 picture and a 40 by 13 caption give width 16 + 40 + 4 = 60 and height 16;
  // above, they give width 40 and height 16 + 13 + 4 = 33.
  const int width =
      above ? std::max(picture.cx, text.cx) : picture.cx + text.cx + (both ? kPictureGap : 0);
  const int height =
      above ? picture.cy + text.cy + (both ? kPictureGap : 0) : std::max(picture.cy, text.cy);
  const RECT& bounds = item.rcItem;
  const int shift = pressed ? 1 : 0;
  // Centres the block: in a 100 by 30 button the beside example gives left 20 and top 7 (integer
  // division), each one more while pressed.
  const int left = bounds.left + (bounds.right - bounds.left - width) / 2 + shift;
  const int top = bounds.top + (bounds.bottom - bounds.top - height) / 2 + shift;

  if (picture.cx > 0) {
    // Above: the picture is centred across the block; beside: it sits at the block's left, centred
    // vertically.
    const int x = above ? left + (width - picture.cx) / 2 : left;
    const int y = above ? top : top + (height - picture.cy) / 2;
    DrawPicture(dc, button, x, y);
  }
  if (text.cx > 0) {
    RECT caption;
    // After the picture and gap, or below them; in the beside example the caption starts at left +
    // 20 and top + 1.
    caption.left =
        above ? left + (width - text.cx) / 2 : left + picture.cx + (both ? kPictureGap : 0);
    caption.top =
        above ? top + picture.cy + (both ? kPictureGap : 0) : top + (height - text.cy) / 2;
    caption.right = caption.left + text.cx;
    caption.bottom = caption.top + text.cy;
    // A transparent background lets the face drawn earlier show around the glyphs.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc,
                 (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : button.foreground);
    // DT_NOCLIP keeps the glyphs from being clipped to the measured rectangle; DT_NOPREFIX draws
    // an ampersand as itself.
    DrawTextW(dc, button.caption.c_str(), static_cast<int>(button.caption.size()), &caption,
              DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  }
  SelectObject(dc, old_font);
}

}  // namespace

// The map entry is stored before the procedure is swapped, so TrackingProcedure finds it from its
// first message.
HWND CreateOwnerButtonControl(HWND window, const RECT& bounds, HFONT font, const ButtonLook& look) {
  Button button;
  button.caption = WideFromProgramText(look.caption);
  HWND control = CreateWindowExW(
      0, L"BUTTON", button.caption.c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | BS_BITMAP | BS_OWNERDRAW, bounds.left,
      bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, window, nullptr,
      GetModuleHandleW(nullptr), nullptr);
  // No entry is kept when the system refuses the control.
  if (control == nullptr) return nullptr;
  // Sets the font without redrawing the control at once.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  button.font = font;
  // With no foreground in the look, the system's button-text colour at creation time is used.
  button.foreground = look.foreground.value_or(GetSysColor(COLOR_BTNTEXT));
  if (!look.picture.empty()) {
    // A picture that fails to load leaves picture null and its size 0 by 0, so only the caption is
    // drawn.
    button.picture = LoadButtonPicture(look.picture);
    button.picture_size = BitmapSize(button.picture);
  }
  button.side = look.side;
  // operator[] makes or overwrites the entry for this handle; kept refers into the map, whose
  // entries keep their addresses as other buttons are added.
  Button& kept = Buttons()[control] = button;
  // SetWindowLongPtrW returns the previous procedure, which TrackingProcedure then calls for every
  // message.
  kept.system_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TrackingProcedure)));
  return control;
}

bool PaintOwnerButton(const DRAWITEMSTRUCT& item) {
  // Other owner-drawn kinds and buttons not made here return false so the caller can draw them
  // itself.
  if (item.CtlType != ODT_BUTTON) return false;
  const Button* button = Find(item.hwndItem);
  if (button == nullptr) return false;
  // ODS_SELECTED is set while the button is held down.
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  DrawFace(item, *button, pressed);
  DrawContent(item, *button, pressed);
  // The focus rectangle is drawn last, over the face and content.
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -kFocusInset, -kFocusInset);
    DrawFocusRect(item.hDC, &focus);
  }
  return true;
}

}  // namespace kit::win32
