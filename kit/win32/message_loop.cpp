/*
 * Two GUI-thread loops: RunMessageLoop blocks until WM_QUIT or a GetMessageW error, letting the
 * active window's dialog navigation claim messages first; DrainMessages empties the queue without
 * ever waiting.
 */
#include "kit/win32/message_loop.h"

#include <windows.h>

namespace kit::win32 {

void RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND active = GetActiveWindow();
    if (active != nullptr && IsDialogMessageW(active, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void DrainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace kit::win32
