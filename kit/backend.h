// What the window kit asks of a window system.
//
// One implementation per window system (GTK 3 on Linux, Win32 on Windows)
// and a headless one that records every call for tests. The kit's
// procedures (kit.h) hold the kit's own rules and call down into the backend
// in use; the backend holds no rules of its own. Later slices add windows,
// controls and the message loop here.
#ifndef ORBENTA_KIT_BACKEND_H_
#define ORBENTA_KIT_BACKEND_H_

#include <memory>
#include <string>

#include "kit/state.h"

namespace kit {

class Backend {
 public:
  virtual ~Backend() = default;

  // A modal box with the stop icon, `text`, `title` and an OK button, above
  // every other window and owned by the active window when there is one.
  // Returns when the user closes it, or at once when no box can be shown.
  virtual void ShowStopBox(const std::string& text, const std::string& title) = 0;

  // Ends the process with `code` at once: no exit handlers, no cleanup.
  [[noreturn]] virtual void ExitProcess(int code) = 0;

  // The running program's full path as the system reports it.
  virtual std::string ExeFileName() = 0;

  // Unregisters the global hot key `id` of `window`.
  virtual void UnregisterHotKey(Handle window, int id) = 0;

  // Deletes a font object the kit created.
  virtual void DeleteFont(Handle font) = 0;
};

// The backend in use. The native one is made on first use unless a test set
// another before.
Backend& CurrentBackend();

// Makes `backend` the one in use and returns the previous one. The caller
// keeps ownership of `backend` and keeps it alive while it is in use.
Backend* UseBackend(Backend* backend);

// The window system of this build: GTK 3 on Linux, Win32 on Windows.
std::unique_ptr<Backend> MakeNativeBackend();

}  // namespace kit

#endif  // ORBENTA_KIT_BACKEND_H_
