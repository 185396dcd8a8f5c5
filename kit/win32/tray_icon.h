// The main window's icon in the notification area.
#ifndef ORBENTA_KIT_WIN32_TRAY_ICON_H_
#define ORBENTA_KIT_WIN32_TRAY_ICON_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// The message the notification-area icon sends to its window.
inline constexpr UINT kTrayCallbackMessage = 2067;

// Adds `window`'s notification-area icon (identifier 0) with the picture of
// `icon_file` (an icon resource of that name, else the file at the system's
// default icon size; none when neither loads) and `tooltip` (program text).
void AddTrayIcon(HWND window, const std::string& icon_file, const std::string& tooltip);

// Removes `window`'s notification-area icon; nothing when it has none.
void RemoveTrayIcon(HWND window);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_TRAY_ICON_H_
