// The window kit's procedures, under the names the launcher and the error
// handler call them by (ERASEFONTDEF is _ERASEFONTDEF: C++ reserves a name
// that begins with an underscore and a capital). Every one runs on the GUI
// thread.
#ifndef ORBENTA_KIT_KIT_H_
#define ORBENTA_KIT_KIT_H_

#include <string>

#include "kit/state.h"

namespace kit {

// Creates the kit's state: logging on, an empty ErrorLogFile, no controls;
// then sets the log path through the error module's _SETERRORLOGFILE,
// called by name with an empty text. Run once by ERRORSYS at start-up.
void INIT();

// The kit's fatal usage error: appends an entry with `message` and the call
// levels from the caller outward to the error log through the error
// module's writers, and ends the program through its SHOWERROR; both are
// called by name. Does not return.
[[noreturn]] void MSGKITERROR(const std::string& message);

// The kit's version text, "Orbenta window kit 1.0".
std::string KITVERSION();

// Shows `text` in the stop box titled `title` (see Backend::ShowStopBox) and
// returns when the user has closed it.
void MSGSTOP(const std::string& text, const std::string& title);

// Ends the process with `code` at once, inside the call.
[[noreturn]] void EXITPROCESS(int code);

// Unregisters the global hot key `id` of `window` and clears its slot in the
// control table.
void RELEASEHOTKEY(Handle window, int id);

// Deletes the font object of control slot `slot` (1-based) and clears the
// slot. A slot number outside the table does nothing.
void ERASEFONTDEF(int slot);

// What ReleaseHotKeysAndFonts does with the font object a label or button
// was made with.
enum class ControlFonts {
  kKept,     // left to the control: its window is still on the screen
  kDeleted,  // deleted as well: the windows are going
};

// Walks the control table slot by slot, releasing each hot key as
// RELEASEHOTKEY does and each font definition as ERASEFONTDEF does; with
// kDeleted it also deletes the font of every other control and clears the
// slot's font. Run when the program ends, by releasing the main window and
// by the error handler.
void ReleaseHotKeysAndFonts(ControlFonts control_fonts);

// The running program's full path.
std::string GETEXEFILENAME();

// The folder of `path` in the native rules (see FolderOfPath).
std::string CFILEPATH(const std::string& path);

}  // namespace kit

#endif  // ORBENTA_KIT_KIT_H_
