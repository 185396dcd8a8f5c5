// The kit's label: a text on an opaque background in its own font and
// colours, left-aligned from the top-left corner and wrapped at word ends,
// as a static text control draws it.
#ifndef ORBENTA_KIT_GTK_LABEL_H_
#define ORBENTA_KIT_GTK_LABEL_H_

#include <gtk/gtk.h>

#include <string>

#include "kit/gtk/look.h"

namespace kit::gtk {

struct LabelLook {
  std::string text;                            // UTF-8
  const PangoFontDescription* font = nullptr;  // copied; null: the theme's font
  Rgb background = kButtonFace;
  Rgb foreground = kWindowText;
};

// A new label widget drawing `look`. Its size is the caller's to set.
GtkWidget* NewLabel(const LabelLook& look);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_LABEL_H_
