// The window kit's procedures for windows and controls, under the names the
// program calls them by; a name that begins with an underscore, which C++
// reserves, loses it (DEFINEWINDOW is _DEFINEWINDOW, EXECUTE is _EXECUTE),
// while the kit's messages and the call levels keep the program's names. A
// window is defined, filled with controls, ended and then activated:
//
//   kit::DEFINEWINDOW(window);      // the main window, hidden
//   kit::DOMETHOD("win1", "Center");
//   kit::DEFINELABEL(label);        // controls join the window being defined
//   kit::ENDWINDOW();
//   kit::ACTIVATEWINDOW("win1");    // shows it and runs the message loop
//
// Every window and control takes a slot of the control table (kit/state.h).
// Names are compared without regard to case (a to z). A definition that
// breaks the kit's rules (listed with each procedure) is a usage error:
// MSGKITERROR logs it and ends the program. All on the GUI thread.
#ifndef ORBENTA_KIT_WINDOW_PROCEDURES_H_
#define ORBENTA_KIT_WINDOW_PROCEDURES_H_

#include <string>

#include "kit/definitions.h"
#include "kit/state.h"

namespace kit {

// Creates the program's main window, hidden, and opens its definition.
// Usage errors: a second main window; a window while another is being
// defined.
void DEFINEWINDOW(const WindowSpec& spec);

// Create a control in the window being defined, with a font of its own
// where it shows text. Usage errors: no window being defined; a name that
// control of that window already has.
void DEFINEIMAGE(const ImageSpec& spec);
void DEFINELABEL(const LabelSpec& spec);
void DEFINEOWNERBUTTON(const OwnerButtonSpec& spec);

// Closes the window's definition. Usage error: none is open.
void ENDWINDOW();

// Shows `window` and runs the message loop, in which the rest of the
// program's life takes place (see Backend::RunMessageLoop). Usage errors:
// an unknown window; one whose definition is still open.
void ACTIVATEWINDOW(const std::string& window);

// Runs `method` on `window`:
//   "Center"   moves it, keeping its size and not activating it, to the
//              middle of the screen: x = (screen width - outer width) / 2,
//              y likewise, whole-number division;
//   "Release"  releases every window, since `window` is the main one:
//              removes their notification-area icons, deletes the fonts of
//              their controls, releases hot keys and font definitions,
//              closes all open tables and ends the process with exit code 0
//              inside the call.
// Usage errors: an unknown window; an unknown method.
void DOMETHOD(const std::string& window, const std::string& method);

// Asks the shell to open `file` (see Backend::ShellExecuteFile) and returns its
// result, which the kit does not look at.
int EXECUTE(Handle owner, const std::string& operation, const std::string& file,
            const std::string& parameters, const std::string& folder, int show);

// The active window of this program; 0 when none is.
Handle GETACTIVEWINDOW();

// Dispatches the messages that are waiting and returns once none is; never
// waits.
void PROCESSMESSAGES();

// Ends the program as releasing the main window does (see DOMETHOD).
[[noreturn]] void ReleaseAllWindows();

}  // namespace kit

#endif  // ORBENTA_KIT_WINDOW_PROCEDURES_H_
