// Colours and fonts as the kit's definitions give them, in the forms cairo
// and Pango draw with.
#ifndef ORBENTA_KIT_GTK_LOOK_H_
#define ORBENTA_KIT_GTK_LOOK_H_

#include <cairo.h>
#include <pango/pango.h>

#include <string>

namespace kit::gtk {

// A colour, each channel 0 to 255.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The system colours the kit falls back on, as a classic desktop has them.
inline constexpr Rgb kButtonFace{240, 240, 240};
inline constexpr Rgb kButtonText{0, 0, 0};
inline constexpr Rgb kWindowText{0, 0, 0};

// Makes `colour` cairo's source.
void SetSource(cairo_t* cr, Rgb colour);

// The font `family` at `points` points, bold when asked. The caller owns the
// result (pango_font_description_free).
PangoFontDescription* NewFont(const std::string& family, double points, bool bold);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_LOOK_H_
