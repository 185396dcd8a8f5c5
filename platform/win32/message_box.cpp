/*
 * Shows an ownerless message box through MessageBoxA and returns the code of the chosen button.
 */
#include <windows.h>

#include "platform/message_box_native.h"

namespace platform {

int ShowNativeMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  return MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags);
}

}  // namespace platform
