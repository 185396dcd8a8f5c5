/*
 * Creates static text controls and remembers the colours and brush of each by its window handle,
 * so the main window can answer their colour requests through LabelColours. Entries are added on
 * creation and never removed.
 */
#include "kit/win32/label.h"

#include <map>

#include "kit/win32/wide_text.h"

namespace kit::win32 {

namespace {

struct LabelPaint {
  HBRUSH brush = nullptr;
  COLORREF background = 0;
  COLORREF foreground = 0;
};

// The colours of every label, by window; only the GUI thread touches it.
std::map<HWND, LabelPaint>& Labels() {
  static std::map<HWND, LabelPaint> labels;
  return labels;
}

}  // namespace

HWND CreateLabelControl(HWND window, const RECT& bounds, const std::string& text, HFONT font,
                        const LabelLook& look) {
  const std::wstring wide = WideFromProgramText(text);
  // SS_NOTIFY makes the label answer hit tests, which its tooltip needs.
  HWND label = CreateWindowExW(0, L"STATIC", wide.c_str(),
                               WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY, bounds.left, bounds.top,
                               bounds.right - bounds.left, bounds.bottom - bounds.top, window,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  if (label == nullptr) return nullptr;
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LabelPaint paint;
  // Unset colours take the system colours as they are at creation. They are stored, so later
  // changes to the system colours are not followed.
  paint.background = look.background.value_or(GetSysColor(COLOR_WINDOW));
  paint.foreground = look.foreground.value_or(GetSysColor(COLOR_WINDOWTEXT));
  paint.brush = CreateSolidBrush(paint.background);
  // The brush is kept in the map because LabelColours hands the same brush back on every colour
  // request.
  Labels()[label] = paint;
  return label;
}

HBRUSH LabelColours(HWND control, HDC dc) {
  const auto found = Labels().find(control);
  if (found == Labels().end()) return nullptr;
  SetTextColor(dc, found->second.foreground);
  SetBkColor(dc, found->second.background);
  // Opaque mode fills behind the text with the background colour set just above.
  SetBkMode(dc, OPAQUE);
  return found->second.brush;
}

}  // namespace kit::win32
