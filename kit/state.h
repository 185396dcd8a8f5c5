// The window kit's state: the error-log settings and the control table.
//
// One per process, as the kit's state array is: the error handler reads the
// log settings and walks the control table when it ends the program. Single
// thread: the kit and everything that reads this run on the GUI thread.
#ifndef ORBENTA_KIT_STATE_H_
#define ORBENTA_KIT_STATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace kit {

// A window-system object: a window, font or icon of the backend in use.
// 0 is no object.
using Handle = std::uintptr_t;

// Control types the error handler tells apart when it ends the program.
inline constexpr char kTypeHotKey[] = "HOTKEY";
inline constexpr char kTypeFont[] = "FONT";
// Types of the windows and controls the kit defines.
inline constexpr char kTypeWindow[] = "WINDOW";
inline constexpr char kTypeImage[] = "IMAGE";
inline constexpr char kTypeLabel[] = "LABEL";
inline constexpr char kTypeOwnerButton[] = "OBUTTON";

// One slot of the control table: a control, font or hot key the kit defined.
struct ControlSlot {
  std::string type;    // "WINDOW", "FONT", "HOTKEY", ...; "" once the slot is cleared
  Handle handle = 0;   // the object itself
  Handle parent = 0;   // the window it belongs to
  int id = 0;          // its identifier in that window (the hot key's id)
  std::string name{};  // a window's or control's name as defined; "" for fonts and hot keys
  Handle font = 0;     // the font object made for the control, deleted on release
  rt::Value action{};  // the code block a click calls; empty for none
};

struct State {
  std::string ErrorLogFile;           // full path of the HTML error log
  bool ErrorLogEnabled = false;       // logging on; INIT sets it true
  std::vector<ControlSlot> controls;  // slot n is controls[n - 1]
  std::string defining;  // the window between _DEFINEWINDOW and _ENDWINDOW; "" outside one
};

// The process's kit state. INIT resets it.
State& GetState();

}  // namespace kit

#endif  // ORBENTA_KIT_STATE_H_
