// Definition of the main window and its controls, with the kit's checks.
#include <string>

#include "kit/backend.h"
#include "kit/control_table.h"
#include "kit/kit.h"
#include "kit/window_procedures.h"

namespace kit {

namespace {

// The window being defined, for a control named `name`; a usage error when
// there is none or the name is taken in it.
Handle WindowForControl(const std::string& name) {
  const std::string& defining = GetState().defining;
  // An empty `defining` means no window is open for definition, so the window lookup is skipped.
  const ControlSlot* window = defining.empty() ? nullptr : FindWindowSlot(defining);
  if (window == nullptr) {
    MSGKITERROR("Control " + name + ": no window is being defined. " +
                "Define controls between _DEFINEWINDOW and _ENDWINDOW.");
  }
  // Names need only be unique within one window, so two windows could each hold a control of the
  // same name.
  if (FindControlSlot(window->handle, name) != nullptr) {
    MSGKITERROR("Control " + name + " of window " + window->name + " is already defined. " +
                "Give each control of a window its own name.");
  }
  return window->handle;
}

void AddSlot(const char* type, Handle handle, Handle window, const std::string& name, Handle font,
             rt::Value action = rt::Value()) {
  // The slot is appended, so lookups find slots in the order they were defined.
  GetState().controls.push_back({type, handle, window, 0, name, font, std::move(action)});
}

}  // namespace

void DEFINEWINDOW(const WindowSpec& spec) {
  // Any window slot already present is rejected, whether or not its definition was ended, which
  // allows one main window per control table.
  for (const ControlSlot& slot : GetState().controls) {
    if (slot.type == kTypeWindow) {
      MSGKITERROR("Window " + spec.name + ": the main window " + slot.name +
                  " is already defined. A program has one main window.");
    }
  }
  // The backend creates the window before its slot is added, and `defining` is then set to its
  // name so later controls attach to it.
  const Handle handle = CurrentBackend().CreateMainWindow(spec);
  AddSlot(kTypeWindow, handle, 0, spec.name, 0);
  GetState().defining = spec.name;
}

void DEFINEIMAGE(const ImageSpec& spec) {
  // The name check runs before the backend creates the control.
  const Handle window = WindowForControl(spec.name);
  AddSlot(kTypeImage, CurrentBackend().CreateImage(window, spec), window, spec.name, 0);
}

void DEFINELABEL(const LabelSpec& spec) {
  const Handle window = WindowForControl(spec.name);
  Backend& backend = CurrentBackend();
  // Each label and owner button gets a font object of its own, kept in its slot; images keep 0.
  const Handle font = backend.MakeFont(spec.font);
  AddSlot(kTypeLabel, backend.CreateLabel(window, spec, font), window, spec.name, font);
}

void DEFINEOWNERBUTTON(const OwnerButtonSpec& spec) {
  const Handle window = WindowForControl(spec.name);
  Backend& backend = CurrentBackend();
  const Handle font = backend.MakeFont(spec.font);
  // Only owner buttons carry an action; OnCommand calls it when the button is clicked.
  AddSlot(kTypeOwnerButton, backend.CreateOwnerButton(window, spec, font), window, spec.name, font,
          spec.action);
}

void ENDWINDOW() {
  // A second _ENDWINDOW, or one before any _DEFINEWINDOW, finds `defining` empty.
  if (GetState().defining.empty()) {
    MSGKITERROR("_ENDWINDOW: no window is being defined. End a window once, after _DEFINEWINDOW.");
  }
  // After this, control definitions find no window.
  GetState().defining.clear();
}

}  // namespace kit
