// The kit's owner-drawn button: the face in the theme's button style, a
// picture and a caption in the button's own font and text colour, a
// highlight while the mouse is over it and a focus rectangle while it has
// the keyboard focus. Clicks arrive as the GtkButton "clicked" signal.
#ifndef ORBENTA_KIT_GTK_OWNER_BUTTON_H_
#define ORBENTA_KIT_GTK_OWNER_BUTTON_H_

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "kit/gtk/look.h"

namespace kit::gtk {

// Where the picture goes when a button has both a picture and a caption.
enum class PicturePlace { kBeside, kAbove };

struct ButtonLook {
  std::string caption;                         // UTF-8; may be empty
  const PangoFontDescription* font = nullptr;  // copied; null: the theme's font
  std::optional<Rgb> foreground;               // none: the theme's button-text colour
  GdkPixbuf* picture = nullptr;                // a reference is taken; may be null
  PicturePlace place = PicturePlace::kBeside;
};

// A new owner-drawn button drawing `look`. Its size is the caller's to set.
GtkWidget* NewOwnerButton(const ButtonLook& look);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_OWNER_BUTTON_H_
