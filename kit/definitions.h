// The settings of a window and of the controls the kit defines in it, as the
// program gives them to the kit and the kit hands them to its backend.
//
// Positions and sizes are pixels: a window's x and y on the screen and its
// outer size, a control's x and y in its window's client area. Texts are
// bytes as the program stores them (Windows-1256 for Arabic); a backend
// converts them where its window system shows them. Colours left unset are
// the system's own; settings not listed here are off.
#ifndef ORBENTA_KIT_DEFINITIONS_H_
#define ORBENTA_KIT_DEFINITIONS_H_

#include <optional>
#include <string>

#include "runtime/value.h"

namespace kit {

struct Color {
  int red = 0;  // 0 to 255 each
  int green = 0;
  int blue = 0;

  bool operator==(const Color&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;

  bool operator==(const Size&) const = default;
};

// How a program the shell starts shows its window (the Windows numbering).
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

struct FontSpec {
  std::string name;  // the face, such as "Arial"
  int size = 9;      // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};

// The program's main window. It is created hidden; a notification-area icon
// is added when `notify_icon` is set and removed when the window is
// released. The window has no event procedures of its own: its close box
// ends the program unless Escape is held down (kit/events.h).
struct WindowSpec {
  std::string name;  // the window's name and its window class's name
  std::string caption;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool title_bar = true;
  bool system_menu = true;
  bool minimize_box = true;
  bool maximize_box = true;
  bool sizable = true;  // a sizing border
  bool topmost = false;
  std::optional<Color> background;
  std::string icon;            // the class icon: a resource of this name, else an icon file
  std::string cursor;          // the class cursor: a cursor resource or file; animated files play
  std::string notify_icon;     // icon file of the notification-area icon; "" for none
  std::string notify_tooltip;  // its tooltip
};

// A picture drawn stretched to exactly the control's size, aspect ratio not
// kept, over the system's button-face colour. A file that cannot be read
// leaves the control empty.
struct ImageSpec {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string file;  // bitmap or JPEG file, or a picture resource of that name
};

// A static text: opaque background, left-aligned, no border, no scroll bars,
// no automatic sizing, visible.
struct LabelSpec {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string text;
  FontSpec font;
  std::optional<Color> background;
  std::optional<Color> foreground;
  std::optional<std::string> tooltip;  // unset: none; set to "": attached, shows nothing
};

// Where an owner-drawn button's picture stands against its caption.
enum class PicturePlacement {
  kAbove,   // picture above the caption
  kBeside,  // picture left of the caption
};

// A button the kit draws itself: the system's visual style where one is
// active, else a classic face in the button-face colour; the picture drawn
// transparently (its first pixel's colour taken as transparent), the
// caption in the button's font and colour, a highlight while the mouse is
// over it, a focus rectangle when it has the focus. Visible, a tab stop, not
// a default button, not flat.
struct OwnerButtonSpec {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  FontSpec font;
  std::optional<Color> foreground;  // caption colour; unset: the system's button text
  std::string picture;              // bitmap file or resource; "" for none
  PicturePlacement placement = PicturePlacement::kBeside;
  std::optional<std::string> tooltip;  // as LabelSpec::tooltip
  rt::Value action;  // code block called without arguments on a click; empty for none
};

}  // namespace kit

#endif  // ORBENTA_KIT_DEFINITIONS_H_
