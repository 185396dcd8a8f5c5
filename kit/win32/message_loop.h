// The GUI thread's message loops.
#ifndef ORBENTA_KIT_WIN32_MESSAGE_LOOP_H_
#define ORBENTA_KIT_WIN32_MESSAGE_LOOP_H_

namespace kit::win32 {

// Waits for each message; the active window handles dialog navigation keys
// (Tab, arrows, Enter) first, every other message is translated and
// dispatched. Returns when WM_QUIT arrives or the queue fails.
void RunMessageLoop();

// Translates and dispatches every message waiting; returns once none is,
// never waiting for one.
void DrainMessages();

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_MESSAGE_LOOP_H_
