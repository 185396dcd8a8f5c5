// Activation, window methods, release, the shell and the message drain.
#include <string>

#include "dbf/engine.h"
#include "kit/backend.h"
#include "kit/control_table.h"
#include "kit/kit.h"
#include "kit/window_procedures.h"
#include "runtime/compare.h"

namespace kit {

namespace {

// Looks a window up by name. When none is found, MSGKITERROR ends the program, so the dereference
// below only runs for a found slot.
const ControlSlot& KnownWindow(const std::string& window, const char* operation) {
  const ControlSlot* slot = FindWindowSlot(window);
  if (slot == nullptr) {
    MSGKITERROR(std::string(operation) + ": window " + window +
                " is not defined. Define it with _DEFINEWINDOW first.");
  }
  return *slot;
}

// Uses whole-number division of the free space. A 1025-wide screen and a 499-wide window give
// (1025 - 499) / 2 = 263. A screen narrower than the window gives a negative place: 400 wide gives
// -49.
void Center(const ControlSlot& window) {
  Backend& backend = CurrentBackend();
  const Size screen = backend.ScreenSize();
  const Size outer = backend.OuterSize(window.handle);
  backend.MoveWindow(window.handle, (screen.width - outer.width) / 2,
                     (screen.height - outer.height) / 2);
}

}  // namespace

void ACTIVATEWINDOW(const std::string& window) {
  const ControlSlot& slot = KnownWindow(window, "_ACTIVATEWINDOW");
  // defining holds the name of the window whose definition is open, and comparing the upper-cased
  // forms catches it in any case.
  if (rt::UpperCased(GetState().defining) == rt::UpperCased(slot.name)) {
    MSGKITERROR("_ACTIVATEWINDOW: window " + window +
                " is still being defined. End it with _ENDWINDOW first.");
  }
  Backend& backend = CurrentBackend();
  backend.ShowWindow(slot.handle);
  // The window is shown before the loop starts, because the rest of the program runs inside the
  // loop.
  backend.RunMessageLoop();
}

void DOMETHOD(const std::string& window, const std::string& method) {
  const ControlSlot& slot = KnownWindow(window, "DOMETHOD");
  const std::string name = rt::UpperCased(method);
  if (name == "CENTER") {
    Center(slot);
  } else if (name == "RELEASE") {
    ReleaseAllWindows();
  } else {
    MSGKITERROR("DOMETHOD: window " + window + " has no method " + method +
                ". Use \"Center\" or \"Release\".");
  }
}

void ReleaseAllWindows() {
  for (const ControlSlot& slot : GetState().controls) {
    // Notification icons are removed first, then fonts and hot keys, then tables, and only after
    // that does the process end.
    if (slot.type == kTypeWindow) CurrentBackend().RemoveNotifyIcon(slot.handle);
  }
  ReleaseHotKeysAndFonts(ControlFonts::kDeleted);
  dbf::DefaultEngine().CloseAll();
  EXITPROCESS(0);
}

int EXECUTE(Handle owner, const std::string& operation, const std::string& file,
            const std::string& parameters, const std::string& folder, int show) {
  return CurrentBackend().ShellExecuteFile(owner, operation, file, parameters, folder, show);
}

Handle GETACTIVEWINDOW() { return CurrentBackend().ActiveWindow(); }

void PROCESSMESSAGES() { CurrentBackend().ProcessPendingMessages(); }

}  // namespace kit
