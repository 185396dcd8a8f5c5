/*
 * Linear searches of the shared control table by window name, by control name within a window, or
 * by handle. Names are compared upper-cased, and each search returns the first matching slot or
 * nullptr.
 */
#include "kit/control_table.h"

#include "runtime/compare.h"

namespace kit {

namespace {

bool SameName(std::string_view left, std::string_view right) {
  return rt::UpperCased(left) == rt::UpperCased(right);
}

}  // namespace

ControlSlot* FindWindowSlot(std::string_view name) {
  for (ControlSlot& slot : GetState().controls) {
    if (slot.type == kTypeWindow && SameName(slot.name, name)) return &slot;
  }
  return nullptr;
}

ControlSlot* FindControlSlot(Handle window, std::string_view name) {
  for (ControlSlot& slot : GetState().controls) {
    // An unnamed control never matches, even when `name` is empty.
    if (slot.parent == window && slot.type != kTypeWindow && !slot.name.empty() &&
        SameName(slot.name, name)) {
      return &slot;
    }
  }
  return nullptr;
}

ControlSlot* FindSlotByHandle(Handle handle) {
  if (handle == 0) return nullptr;
  for (ControlSlot& slot : GetState().controls) {
    // A control slot with an empty name is skipped, so only windows and named controls are found
    // by handle.
    if (slot.handle == handle && (slot.type == kTypeWindow || !slot.name.empty())) return &slot;
  }
  return nullptr;
}

}  // namespace kit
