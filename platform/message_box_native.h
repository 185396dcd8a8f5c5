// The backend's own message box, behind the test seam of message_box.h.
#ifndef ORBENTA_PLATFORM_MESSAGE_BOX_NATIVE_H_
#define ORBENTA_PLATFORM_MESSAGE_BOX_NATIVE_H_

#include <cstdint>
#include <string>

namespace platform {

// Shows the box as ShowMessageBox describes; 0 when none can be shown.
int ShowNativeMessageBox(const std::string& text, const std::string& caption, uint32_t flags);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_MESSAGE_BOX_NATIVE_H_
