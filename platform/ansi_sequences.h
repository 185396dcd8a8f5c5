// ANSI escape sequences for the text console where it writes its colours and
// clearing as bytes (a POSIX terminal, a pipe, a file).
#ifndef ORBENTA_PLATFORM_ANSI_SEQUENCES_H_
#define ORBENTA_PLATFORM_ANSI_SEQUENCES_H_

#include <string>
#include <string_view>

#include "platform/text_console.h"

namespace platform {

// Selects `attribute`'s colours: "ESC [ 0 ; [1 ;] 3f ; [5 ;] 4b m", with 1
// for bright characters and 5 for a bright (blinking) background.
std::string AnsiColorSequence(TextAttribute attribute);

// Clears the screen and moves the cursor home.
inline constexpr std::string_view kAnsiClearScreen = "\x1b[2J\x1b[H";

}  // namespace platform

#endif  // ORBENTA_PLATFORM_ANSI_SEQUENCES_H_
