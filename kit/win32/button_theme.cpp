/*
 * Draws push-button faces in the system's visual style through the theme library, which is looked
 * up by name at run time. The library and its five entry points are found once, on the first draw,
 * and kept in a function-local static. If any of them is missing, every draw returns false. Each
 * draw opens the button theme for the window, draws one background and closes the theme again.
 */
#include "kit/win32/button_theme.h"

namespace kit::win32 {

namespace {

// The parts of the theme library's interface the faces need.
using ThemeHandle = HANDLE;
using IsThemeActiveFn = BOOL(WINAPI*)();
using IsAppThemedFn = BOOL(WINAPI*)();
using OpenThemeDataFn = ThemeHandle(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(ThemeHandle);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(ThemeHandle, HDC, int, int, const RECT*,
                                               const RECT*);

constexpr int kPushButtonPart = 1;  // BP_PUSHBUTTON

// Maps the face state to the theme's push-button state; kNormal and any other value fall through
// to 1.
int ThemeState(FaceState state) {
  switch (state) {
    case FaceState::kHot:
      return 2;  // PBS_HOT
    case FaceState::kPressed:
      return 3;  // PBS_PRESSED
    case FaceState::kDisabled:
      return 4;  // PBS_DISABLED
    case FaceState::kNormal:
      break;
  }
  return 1;  // PBS_NORMAL
}

struct ThemeLibrary {
  IsThemeActiveFn is_theme_active = nullptr;
  IsAppThemedFn is_app_themed = nullptr;
  OpenThemeDataFn open = nullptr;
  CloseThemeDataFn close = nullptr;
  DrawThemeBackgroundFn draw_background = nullptr;

  ThemeLibrary() {
    HMODULE library = LoadLibraryW(L"uxtheme.dll");
    if (library == nullptr) return;
    is_theme_active = Find<IsThemeActiveFn>(library, "IsThemeActive");
    is_app_themed = Find<IsAppThemedFn>(library, "IsAppThemed");
    open = Find<OpenThemeDataFn>(library, "OpenThemeData");
    close = Find<CloseThemeDataFn>(library, "CloseThemeData");
    draw_background = Find<DrawThemeBackgroundFn>(library, "DrawThemeBackground");
  }

  // All five are needed: a system that has the library but lacks one entry point is treated as
  // having none.
  bool Complete() const {
    return is_theme_active && is_app_themed && open && close && draw_background;
  }

  template <typename Fn>
  static Fn Find(HMODULE library, const char* name) {
    // Going through void* is how a looked-up entry point becomes its type.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  }
};

const ThemeLibrary& Themes() {
  static const ThemeLibrary library;
  return library;
}

}  // namespace

bool DrawThemedButtonFace(HWND button, HDC dc, const RECT& bounds, FaceState state) {
  const ThemeLibrary& themes = Themes();
  // Completeness is tested first, because the two checks after it call through the looked-up
  // pointers.
  if (!themes.Complete() || !themes.is_theme_active() || !themes.is_app_themed()) return false;
  ThemeHandle theme = themes.open(button, L"BUTTON");
  if (theme == nullptr) return false;
  const bool drawn = SUCCEEDED(
      themes.draw_background(theme, dc, kPushButtonPart, ThemeState(state), &bounds, nullptr));
  themes.close(theme);
  return drawn;
}

}  // namespace kit::win32
