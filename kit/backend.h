// What the window kit asks of a window system.
//
// One implementation per window system (GTK 3 on Linux, Win32 on Windows)
// and a headless one that records every call for tests. The kit's
// procedures (kit.h, windows.h) hold the kit's own rules and call down into
// the backend in use; the backend holds no rules of its own. It calls back
// into the kit with the events of kit/events.h from inside its message loop.
//
// Handles are the backend's own (0 is none); the kit keeps them in its
// control table and hands them back unchanged. Every call comes on the GUI
// thread.
#ifndef ORBENTA_KIT_BACKEND_H_
#define ORBENTA_KIT_BACKEND_H_

#include <memory>
#include <string>

#include "kit/definitions.h"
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

  // --- Windows and controls ---

  // Creates the main window of `spec` hidden, with its class icon, cursor
  // and background, and adds its notification-area icon when it has one.
  virtual Handle CreateMainWindow(const WindowSpec& spec) = 0;

  // A font object for controls; deleted with DeleteFont.
  virtual Handle MakeFont(const FontSpec& font) = 0;

  // Create a control in the client area of `window`, shown with the window.
  // `font` comes from MakeFont.
  virtual Handle CreateImage(Handle window, const ImageSpec& spec) = 0;
  virtual Handle CreateLabel(Handle window, const LabelSpec& spec, Handle font) = 0;
  virtual Handle CreateOwnerButton(Handle window, const OwnerButtonSpec& spec, Handle font) = 0;

  // The screen's size and a window's outer size, in pixels.
  virtual Size ScreenSize() = 0;
  virtual Size OuterSize(Handle window) = 0;

  // Moves the window's outer top-left corner to `x`, `y` on the screen,
  // keeping its size and not activating it.
  virtual void MoveWindow(Handle window, int x, int y) = 0;

  // Shows the window and makes it the active one.
  virtual void ShowWindow(Handle window) = 0;

  // Removes the window's notification-area icon; nothing when it has none.
  virtual void RemoveNotifyIcon(Handle window) = 0;

  // --- Messages ---

  // Waits for each message and dispatches it, the active window first
  // handling dialog navigation keys (Tab, arrows, Enter), until the process
  // ends inside an event. Returns only when no message can come any more
  // (the headless backend, when its script has run out).
  virtual void RunMessageLoop() = 0;

  // Dispatches every message that is waiting and returns as soon as none
  // is; never waits for a new one.
  virtual void ProcessPendingMessages() = 0;

  // Whether the Escape key is held down now.
  virtual bool EscapeKeyDown() = 0;

  // The active window of this program; 0 when none is.
  virtual Handle ActiveWindow() = 0;

  // --- Shell ---

  // Asks the shell to open `file` with `operation` ("" for its default
  // action) and `parameters`, owned by `owner`, resolved against `folder`
  // ("" for the current folder), shown as `show` (kShow...). Returns the
  // shell's result: above 32 when it started something. Does not wait for it.
  virtual int ShellExecuteFile(Handle owner, const std::string& operation, const std::string& file,
                               const std::string& parameters, const std::string& folder,
                               int show) = 0;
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
