#include "kit/win32/main_window.h"

#include "kit/win32/label.h"
#include "kit/win32/owner_button.h"
#include "kit/win32/wide_text.h"
#include "kit/win32/window_class.h"

namespace kit::win32 {

namespace {

// One main window per program, so one set of event targets.
MainWindowEvents g_events;

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Only a control's click counts: dialog navigation sends IDOK and
      // IDCANCEL without a control, and BS_NOTIFY buttons report focus too.
      if (lparam != 0 && HIWORD(wparam) == BN_CLICKED && g_events.clicked != nullptr) {
        g_events.clicked(reinterpret_cast<HWND>(lparam));
      }
      return 0;
    case WM_CLOSE:
      // The kit decides; the window is never destroyed behind its back.
      if (g_events.close_requested != nullptr) g_events.close_requested(window);
      return 0;
    case WM_DRAWITEM:
      if (PaintOwnerButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam))) return TRUE;
      break;
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush =
              LabelColours(reinterpret_cast<HWND>(lparam), reinterpret_cast<HDC>(wparam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

DWORD FrameStyle(const MainWindowLook& look) {
  DWORD style = WS_POPUP;
  if (look.title_bar) style |= WS_CAPTION;
  if (look.system_menu) style |= WS_SYSMENU;
  if (look.sizable) style |= WS_THICKFRAME;
  if (look.minimize_box) style |= WS_MINIMIZEBOX;
  if (look.maximize_box) style |= WS_MAXIMIZEBOX;
  // The picture and the controls overlap: the window paints none of them.
  return style | WS_CLIPCHILDREN;
}

}  // namespace

HWND CreateMainWindow(const MainWindowLook& look, const MainWindowEvents& events) {
  g_events = events;
  if (!RegisterWindowClass(look.name, &MainWindowProcedure, look.icon, look.background)) {
    return nullptr;
  }
  const std::wstring class_name = WideFromProgramText(look.name);
  const std::wstring caption = WideFromProgramText(look.caption);
  HWND window = CreateWindowExW(
      look.topmost ? WS_EX_TOPMOST : 0, class_name.c_str(), caption.c_str(), FrameStyle(look),
      look.bounds.left, look.bounds.top, look.bounds.right - look.bounds.left,
      look.bounds.bottom - look.bounds.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr && !look.cursor.empty()) SetClassCursor(window, look.cursor);
  return window;
}

}  // namespace kit::win32
