// The program's own text console: standard output for text, colours and
// clearing, standard input for the wait for a key.
//
// On a Windows console, colours and clearing take effect through the console
// calls, which every Windows version has. Everywhere else (a POSIX terminal,
// a pipe, a file) they are written as ANSI escape sequences among the text.
// Without a standard output nothing is written, without a standard input
// nothing is waited for.
//
// Not thread-safe: one thread uses the console.
#ifndef ORBENTA_PLATFORM_TEXT_CONSOLE_H_
#define ORBENTA_PLATFORM_TEXT_CONSOLE_H_

#include <cstdint>
#include <string_view>

namespace platform {

// A text attribute as Windows consoles keep it: bits 0-2 the foreground
// colour, bit 3 bright characters, bits 4-6 the background colour, bit 7 a
// bright background. Colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white.
using TextAttribute = uint8_t;

// Makes `attribute` the colour of what is written and cleared from now on.
void SetTextAttribute(TextAttribute attribute);

// Clears the whole screen in the current colour and puts the cursor at row
// 0, column 0.
void ClearScreen();

// Writes `text` at the cursor; "\r\n" goes to the start of the next line.
void WriteText(std::string_view text);

// Waits for one key on standard input and consumes it. Output written
// before reaches the screen first.
// - A terminal (POSIX) is read without line mode and without echo; one key
//   press ends the wait and only its bytes are consumed: one byte, the
//   whole escape sequence of an arrow or function key, an Alt combination
//   (ESC and one character), or one UTF-8 character. Keys typed ahead end
//   the following waits; an ESC followed by another ESC, or by a byte that
//   cannot continue it, is the Escape key alone. The settings are restored
//   afterwards, also when the program ends inside the wait by exit or by
//   any signal whose default action ends it (hang-up, interrupt, terminate,
//   alarm, a closed pipe, the user signals and the others of that kind)
//   while left to that action, and for as long as Ctrl+Z (SIGTSTP left to
//   its default action) stops the program; once continued, the wait takes
//   its mode again.
// - On POSIX every wait waits for its key also when standard input was left
//   non-blocking (O_NONBLOCK), and leaves that mode as it was.
// - A Windows console: the next key pressed, shift and lock keys alone not
//   counted; nothing is echoed and the console's modes are not changed.
// - A pipe or a file: one byte, or the end of the input, ends the wait.
// - No standard input (a Windows program without a console): no wait.
void WaitForKey();

}  // namespace platform

#endif  // ORBENTA_PLATFORM_TEXT_CONSOLE_H_
