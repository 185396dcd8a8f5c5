/*
 * Kit procedures that forward to the backend in use and keep the control table in step. Each one
 * that releases a backend object also clears its slot, so later walks skip it.
 */
#include "kit/kit.h"

#include <cstdlib>

#include "kit/backend.h"
#include "kit/file_path.h"

namespace kit {

std::string KITVERSION() { return "Orbenta window kit 1.0"; }

void MSGSTOP(const std::string& text, const std::string& title) {
  CurrentBackend().ShowStopBox(text, title);
}

void EXITPROCESS(int code) {
  CurrentBackend().ExitProcess(code);
  std::abort();  // a backend that returns breaks its contract: end all the same
}

void RELEASEHOTKEY(Handle window, int id) {
  CurrentBackend().UnregisterHotKey(window, id);
  // Clears every slot that matches the window and id, so a duplicate entry is emptied here too and
  // is not released again.
  for (ControlSlot& slot : GetState().controls) {
    if (slot.type == kTypeHotKey && slot.parent == window && slot.id == id) slot = ControlSlot{};
  }
}

void ERASEFONTDEF(int slot) {
  std::vector<ControlSlot>& controls = GetState().controls;
  // With two slots, 0 and 3 both return here, while 2 clears controls[1].
  if (slot < 1 || static_cast<std::size_t>(slot) > controls.size()) return;
  ControlSlot& font = controls[static_cast<std::size_t>(slot) - 1];
  CurrentBackend().DeleteFont(font.handle);
  font = ControlSlot{};
}

void ReleaseHotKeysAndFonts(ControlFonts control_fonts) {
  // By index, reading the table again on every pass: releasing clears slots
  // in place.
  std::vector<ControlSlot>& controls = GetState().controls;
  for (std::size_t slot = 1; slot <= controls.size(); ++slot) {
    ControlSlot& control = controls[slot - 1];
    if (control.type == kTypeHotKey) {
      RELEASEHOTKEY(control.parent, control.id);
    } else if (control.type == kTypeFont) {
      ERASEFONTDEF(static_cast<int>(slot));
    } else if (control_fonts == ControlFonts::kDeleted && control.font != 0) {
      CurrentBackend().DeleteFont(control.font);
      control.font = 0;
    }
  }
}

std::string GETEXEFILENAME() { return CurrentBackend().ExeFileName(); }

std::string CFILEPATH(const std::string& path) { return FolderOfPath(path, NativePathStyle()); }

}  // namespace kit
