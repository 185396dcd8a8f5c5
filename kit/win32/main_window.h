// The program's main window: its class, frame, cursor and window procedure.
#ifndef ORBENTA_KIT_WIN32_MAIN_WINDOW_H_
#define ORBENTA_KIT_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

struct MainWindowLook {
  std::string name;     // the window class's name
  std::string caption;  // program text
  RECT bounds{};        // outer rectangle on the screen
  bool title_bar = true;
  bool system_menu = true;
  bool minimize_box = true;
  bool maximize_box = true;
  bool sizable = true;
  bool topmost = false;
  COLORREF background = RGB(255, 255, 255);
  std::string icon;    // class icon (see LoadClassIcon)
  std::string cursor;  // class cursor (see SetClassCursor); "" keeps the arrow
};

// Where the window procedure hands what the kit decides on. Both run on the
// GUI thread from inside the message loop.
struct MainWindowEvents {
  void (*clicked)(HWND control) = nullptr;         // a button's BN_CLICKED
  void (*close_requested)(HWND window) = nullptr;  // close box, system menu, Alt+F4
};

// Registers the class `look.name` and creates the window hidden, as a
// pop-up window with the frame `look` asks for. Null when the system
// refuses the class or the window.
HWND CreateMainWindow(const MainWindowLook& look, const MainWindowEvents& events);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_MAIN_WINDOW_H_
