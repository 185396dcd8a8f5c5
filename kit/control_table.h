// Lookups in the control table shared by the kit's window procedures.
#ifndef ORBENTA_KIT_CONTROL_TABLE_H_
#define ORBENTA_KIT_CONTROL_TABLE_H_

#include <string_view>

#include "kit/state.h"

namespace kit {

// The window slot named `name` (a to z in either case), or nullptr.
ControlSlot* FindWindowSlot(std::string_view name);

// The control named `name` in `window`, or nullptr.
ControlSlot* FindControlSlot(Handle window, std::string_view name);

// The window or control whose handle is `handle`, or nullptr. 0 finds nothing.
ControlSlot* FindSlotByHandle(Handle handle);

}  // namespace kit

#endif  // ORBENTA_KIT_CONTROL_TABLE_H_
