// The main window's class: its icon, background brush and cursor.
#ifndef ORBENTA_KIT_WIN32_WINDOW_CLASS_H_
#define ORBENTA_KIT_WIN32_WINDOW_CLASS_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// The class icon `name`: the program's icon resource of that name, else an
// icon file of that name, else the system's application icon.
HICON LoadClassIcon(const std::string& name);

// Registers the window class `name` with `procedure`, the class icon
// `icon` (see LoadClassIcon), a solid background brush of `background` (the
// stock white brush for white) and the arrow cursor. Returns false when
// the system refuses the class.
bool RegisterWindowClass(const std::string& name, WNDPROC procedure, const std::string& icon,
                         COLORREF background);

// Makes `cursor` the class cursor of `window`'s class: a cursor resource of
// that name, else a cursor file (an animated one plays). When neither loads
// the class keeps no cursor.
void SetClassCursor(HWND window, const std::string& cursor);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_WINDOW_CLASS_H_
