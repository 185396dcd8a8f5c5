/*
 * Builds the main window's class. The icon is looked for first as a resource of the running
 * module, then as a file, then as the system's default. The class is registered under the wide
 * form of the program-text name, with the stock white brush or a new solid brush. Its cursor can
 * be replaced later from a resource or a file.
 */
#include "kit/win32/window_class.h"

#include "kit/win32/wide_text.h"

namespace kit::win32 {

HICON LoadClassIcon(const std::string& name) {
  // A resource is tried first, so a file of the same name is used only when no resource matches.
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), name.c_str());
  if (icon == nullptr) {
    icon = static_cast<HICON>(
        LoadImageA(nullptr, name.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  }
  if (icon == nullptr) icon = LoadIcon(nullptr, IDI_APPLICATION);
  return icon;
}

bool RegisterWindowClass(const std::string& name, WNDPROC procedure, const std::string& icon,
                         COLORREF background) {
  const std::wstring class_name = WideFromProgramText(name);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hIcon = LoadClassIcon(icon);
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The stock brush needs no freeing; any other lives as long as the class.
  window_class.hbrBackground = background == RGB(255, 255, 255)
                                   ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                                   : CreateSolidBrush(background);
  window_class.lpszClassName = class_name.c_str();
  return RegisterClassExW(&window_class) != 0;
}

void SetClassCursor(HWND window, const std::string& cursor) {
  HCURSOR loaded = LoadCursorA(GetModuleHandleA(nullptr), cursor.c_str());
  // When both loads fail, loaded is null and the class is left with no cursor.
  if (loaded == nullptr) loaded = LoadCursorFromFileA(cursor.c_str());
  SetClassLongPtrW(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(loaded));
}

}  // namespace kit::win32
