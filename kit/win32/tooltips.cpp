#include "kit/win32/tooltips.h"

#include <commctrl.h>

#include "kit/win32/wide_text.h"

namespace kit::win32 {

namespace {

constexpr wchar_t kTooltipProperty[] = L"OrbentaTooltips";

HWND TooltipControlOf(HWND window) {
  if (HANDLE existing = GetPropW(window, kTooltipProperty)) return static_cast<HWND>(existing);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  HWND tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tooltips != nullptr) SetPropW(window, kTooltipProperty, tooltips);
  return tooltips;
}

}  // namespace

void AttachTooltip(HWND window, HWND control, const std::string& text) {
  HWND tooltips = TooltipControlOf(window);
  if (tooltips == nullptr) return;
  std::wstring wide = WideFromProgramText(text);
  TOOLINFOW tool{};
  // The first version of the structure is understood by every version of
  // the common controls.
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data();  // copied by the tooltip control
  SendMessageW(tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Long texts wrap instead of running off the screen.
  SendMessageW(tooltips, TTM_SETMAXTIPWIDTH, 0, 400);
}

}  // namespace kit::win32
