/*
 * Parses colour texts into ColorPairs and sends the framework's console calls to the installed
 * Console, or to a single TerminalConsole when none is installed. TerminalConsole forwards each
 * call to the platform text console. CapturedConsole keeps a screen of rows that writes overwrite
 * at a cursor, so tests can read back what went where; it also counts clears and key waits.
 */
#include "runtime/console.h"

#include <string>

#include "platform/text_console.h"
#include "runtime/compare.h"
#include "runtime/error.h"

namespace rt {
namespace {

// Null means no console is installed and the terminal is used.
Console* installed = nullptr;

// Reads one colour name with its flags from the front of `text`.
bool ParseOne(std::string_view text, Color* color, bool* bright, bool* blink) {
  std::string letters;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '+') {
      *bright = true;
    } else if (c == '*') {
      *blink = true;
    } else {
      letters += c;
    }
  }
  letters = UpperCased(letters);
  // The index of each name is its Color value.
  static constexpr std::string_view kNames[] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};
  // A part with no letters, whether empty or only flags, keeps the default colour and still
  // succeeds.
  if (letters.empty()) return true;
  // The letters of a mixed colour may come in either order ("GB" is "BG").
  for (size_t i = 0; i < std::size(kNames); ++i) {
    const std::string_view name = kNames[i];
    // Two-letter names also match reversed: "GB" equals "BG" at index 3, which is kCyan.
    const bool same = letters == name || (name.size() == 2 && letters.size() == 2 &&
                                          letters[0] == name[1] && letters[1] == name[0]);
    if (same) {
      *color = static_cast<Color>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ParseColor(std::string_view text, ColorPair* pair) {
  const size_t slash = text.find('/');
  ColorPair parsed;
  bool blink_foreground = false;
  // With no slash, substr(0, npos) takes the whole text and the background keeps its default.
  if (!ParseOne(text.substr(0, slash), &parsed.foreground, &parsed.bright, &blink_foreground)) {
    return false;
  }
  // A "*" on the foreground sets the bright background too.
  parsed.bright_background = blink_foreground;
  if (slash != std::string_view::npos) {
    // A "+" on the background is accepted and dropped.
    bool bright_ignored = false;
    if (!ParseOne(text.substr(slash + 1), &parsed.background, &bright_ignored,
                  &parsed.bright_background)) {
      return false;
    }
  }
  *pair = parsed;
  return true;
}

Console& CurrentConsole() {
  static TerminalConsole terminal;
  return installed ? *installed : terminal;
}

Console* SetConsole(Console* console) {
  Console* previous = installed;
  installed = console;
  return previous;
}

void ConsoleSetColor(std::string_view color_text) {
  ColorPair colors;
  if (!ParseColor(color_text, &colors)) {
    RaiseArgumentError("colour", {Value(color_text)});
    return;
  }
  CurrentConsole().SetColor(colors);
}

void ConsoleClear() { CurrentConsole().Clear(); }

void ConsoleWriteLine(std::string_view text) {
  Console& console = CurrentConsole();
  console.NewLine();
  console.Write(text);
}

void ConsoleWrite(std::string_view text) { CurrentConsole().Write(text); }

void ConsoleWaitKey() { CurrentConsole().WaitKey(); }

// Color numbers the colours as a console's text attribute does.
void TerminalConsole::SetColor(const ColorPair& colors) {
  // The foreground goes in bits 0-2 with bright as 0x08, and the background in bits 4-6 with
  // bright background as 0x80. For example, "BG+/RB" gives 3 | 0x08 | 5 << 4 = 0x5B.
  platform::SetTextAttribute(static_cast<platform::TextAttribute>(
      static_cast<int>(colors.foreground) | (colors.bright ? 0x08 : 0) |
      static_cast<int>(colors.background) << 4 | (colors.bright_background ? 0x80 : 0)));
}

void TerminalConsole::Clear() { platform::ClearScreen(); }

void TerminalConsole::Write(std::string_view text) { platform::WriteText(text); }

void TerminalConsole::NewLine() { platform::WriteText("\r\n"); }

void TerminalConsole::WaitKey() { platform::WaitForKey(); }

void CapturedConsole::Clear() {
  rows_.assign(1, "");
  row_ = 0;
  column_ = 0;
  cleared_colors_ = colors_;
  ++clears_;
}

void CapturedConsole::Write(std::string_view text) {
  std::string& line = rows_[static_cast<size_t>(row_)];
  const size_t column = static_cast<size_t>(column_);
  // A cursor past the row's end is reached by padding the row with blanks.
  if (line.size() < column) line.resize(column, ' ');
  // Writing overwrites at the cursor and extends the row past its end: "abcdef" with "XY" written
  // at column 2 becomes "abXYef".
  line.replace(column, std::min(text.size(), line.size() - column), text);
  column_ += static_cast<int>(text.size());
}

void CapturedConsole::NewLine() {
  ++row_;
  column_ = 0;
  if (rows_.size() <= static_cast<size_t>(row_)) rows_.resize(static_cast<size_t>(row_) + 1);
}

void CapturedConsole::WaitKey() {
  ++key_waits_;
  // The wait is counted even when no key is queued.
  if (keys_.empty()) return;
  keys_taken_ += keys_.front();
  keys_.pop_front();
}

}  // namespace rt
