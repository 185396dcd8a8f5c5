// The kit's event handler: what a backend's window procedure hands to the
// kit from inside its message loop. On the GUI thread.
#ifndef ORBENTA_KIT_EVENTS_H_
#define ORBENTA_KIT_EVENTS_H_

#include "kit/state.h"

namespace kit {

// A control was clicked (its command message arrived): the control is found
// among the kit's controls by its handle and its action is called, and this
// returns when the action does. A handle the kit does not know, or a control
// without an action, does nothing.
void OnCommand(Handle control);

// The user asked to close `window` (its close box, the system menu's Close,
// Alt+F4). While Escape is held down the request is ignored and this
// returns. Otherwise every window is released and the process ends with
// exit code 0 inside the call (see ReleaseAllWindows). An unknown handle is
// ignored.
void OnCloseRequest(Handle window);

}  // namespace kit

#endif  // ORBENTA_KIT_EVENTS_H_
