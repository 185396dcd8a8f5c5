#include "kit/events.h"

#include "kit/backend.h"
#include "kit/control_table.h"
#include "kit/window_procedures.h"

namespace kit {

void OnCommand(Handle control) {
  const ControlSlot* slot = FindSlotByHandle(control);
  if (slot == nullptr || slot->action.is_empty()) return;
  // A copy: the action may change the control table under the slot.
  const rt::Value action = slot->action;
  action.Call(rt::Args());
}

void OnCloseRequest(Handle window) {
  const ControlSlot* slot = FindSlotByHandle(window);
  if (slot == nullptr || slot->type != kTypeWindow) return;
  if (CurrentBackend().EscapeKeyDown()) return;
  ReleaseAllWindows();
}

}  // namespace kit
