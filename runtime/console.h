// Console output: colours, clearing, lines and a wait for a key, on the
// terminal or on a test seam that captures what is written and feeds keys.
//
// Colours are given as the run time writes them: "FG/BG", each one of the
// letters N (black), B (blue), G (green), BG (cyan), R (red), RB (magenta),
// GR (brown), W (white), a "+" after the foreground for bright characters,
// a "*" after either for a bright (blinking) background. "BG+/RB" is bright
// cyan on magenta.
//
// Not thread-safe: the run time runs on one thread.
#ifndef ORBENTA_RUNTIME_CONSOLE_H_
#define ORBENTA_RUNTIME_CONSOLE_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// ORDER: the numbering of the colour letters N B G BG R RB GR W.
enum class Color : unsigned char { kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kWhite };

struct ColorPair {
  Color foreground = Color::kWhite;
  bool bright = false;
  Color background = Color::kBlack;
  bool bright_background = false;

  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

// Reads a colour text; false (and `pair` unchanged) when it is not one.
// Letters of either case; blanks are ignored; a missing part keeps its
// default (white on black).
bool ParseColor(std::string_view text, ColorPair* pair);

// Where console output goes.
class Console {
 public:
  virtual ~Console() = default;
  // Makes `colors` the colour of what is written and cleared from now on.
  virtual void SetColor(const ColorPair& colors) = 0;
  // Clears the whole screen in the current colour and puts the cursor at
  // row 0, column 0.
  virtual void Clear() = 0;
  // Writes at the cursor.
  virtual void Write(std::string_view text) = 0;
  // Moves the cursor to the start of the next line.
  virtual void NewLine() = 0;
  // Waits until a key is pressed and consumes it.
  virtual void WaitKey() = 0;
};

// The console in use: the terminal unless a test installed another.
Console& CurrentConsole();
// Installs `console` (nullptr: the terminal) and returns the one it
// replaces (nullptr for the terminal). REQUIRES: `console` outlives its use.
Console* SetConsole(Console* console);

// The console operations as the framework uses them. A colour text that is
// not one raises the argument error and leaves the colour as it was.
void ConsoleSetColor(std::string_view color_text);
void ConsoleClear();
// Moves to the start of the next line, then writes `text`.
void ConsoleWriteLine(std::string_view text);
void ConsoleWrite(std::string_view text);
void ConsoleWaitKey();

// The program's own console (platform/text_console.h): standard output,
// where a Windows console shows the colours and clearing and everywhere else
// they are ANSI sequences; a key is one key press at a terminal or console,
// read without echo, or one byte of a pipe or file. The end of input ends
// the wait, and a program without standard input does not wait at all.
class TerminalConsole : public Console {
 public:
  void SetColor(const ColorPair& colors) override;
  void Clear() override;
  void Write(std::string_view text) override;
  void NewLine() override;
  void WaitKey() override;
};

// The test seam: keeps a screen of rows with the cursor and the colour,
// counts the key waits and takes keys from a queue fed by the test (a wait
// with no key queued returns at once).
class CapturedConsole : public Console {
 public:
  void SetColor(const ColorPair& colors) override { colors_ = colors; }
  void Clear() override;
  void Write(std::string_view text) override;
  void NewLine() override;
  void WaitKey() override;

  void FeedKey(char key) { keys_.push_back(key); }

  // Rows written so far, from row 0; the screen grows as lines are written.
  const std::vector<std::string>& rows() const { return rows_; }
  int row() const { return row_; }
  int column() const { return column_; }
  const ColorPair& colors() const { return colors_; }
  // The colour of the screen at its last clearing.
  const ColorPair& cleared_colors() const { return cleared_colors_; }
  int clears() const { return clears_; }
  int key_waits() const { return key_waits_; }
  // Keys consumed by waits, in order.
  const std::string& keys_taken() const { return keys_taken_; }

 private:
  std::vector<std::string> rows_ = {""};
  int row_ = 0;
  int column_ = 0;
  ColorPair colors_;
  ColorPair cleared_colors_;
  int clears_ = 0;
  int key_waits_ = 0;
  std::deque<char> keys_;
  std::string keys_taken_;
};

}  // namespace rt

#endif  // ORBENTA_RUNTIME_CONSOLE_H_
