// Modal message boxes without an owner window, as MessageBoxA shows them.
//
// Test seam, read from the environment on every call:
//   ORB_MESSAGE_BOX_ANSWERS  when set, no box is shown; the boxes take the
//                            answers of this comma-separated list of numbers
//                            in turn ("6,1": Yes, then OK), and 0 once it is
//                            used up
//   ORB_MESSAGE_BOX_LOG      when set, each box is appended to that file as
//                            one line: the flags ("0x34"), a tab, the
//                            caption, a tab, the text
#ifndef ORBENTA_PLATFORM_MESSAGE_BOX_H_
#define ORBENTA_PLATFORM_MESSAGE_BOX_H_

#include <cstdint>
#include <string>

namespace platform {

// Flags and answers of MessageBoxA; do not change.
inline constexpr uint32_t kMbOk = 0x00;
inline constexpr uint32_t kMbYesNo = 0x04;
inline constexpr uint32_t kMbIconStop = 0x10;
inline constexpr uint32_t kMbIconExclamation = 0x30;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Shows `text` under `caption` (ANSI texts) with the buttons and icon of
// `flags` and returns the button chosen, or 0 when no box could be shown
// (on POSIX: no display). Closing a Yes/No box answers No; closing an OK
// box answers OK. Yes is the default button.
int ShowMessageBox(const std::string& text, const std::string& caption, uint32_t flags);

}  // namespace platform

#endif  // ORBENTA_PLATFORM_MESSAGE_BOX_H_
