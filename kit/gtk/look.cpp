/*
 * Converts the kit's 0 to 255 channels to cairo's 0 to 1 range, so that 240 becomes about 0.94.
 * Also builds Pango font descriptions from a family, a point size and a weight.
 */
#include "kit/gtk/look.h"

namespace kit::gtk {

void SetSource(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

PangoFontDescription* NewFont(const std::string& family, double points, bool bold) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_size(font, static_cast<int>(points * PANGO_SCALE));
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return font;
}

}  // namespace kit::gtk
