// Pictures the kit loads from files: a window's background picture and the
// pictures on owner-drawn buttons.
#ifndef ORBENTA_KIT_GTK_PICTURE_H_
#define ORBENTA_KIT_GTK_PICTURE_H_

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "kit/gtk/look.h"

namespace kit::gtk {

// The picture in `path` (any format gdk-pixbuf reads: JPEG, BMP, ...) drawn
// scaled to exactly `width` by `height`, aspect ratio not kept, over a
// picture of that size filled with `face`, so transparent parts show `face`.
// Null when the file cannot be read or the size is not positive. The caller
// owns the result (g_object_unref).
GdkPixbuf* LoadStretchedPicture(const std::string& path, int width, int height, Rgb face);

// The button picture in `path` with every pixel of its first (top-left)
// pixel's colour made fully transparent. Null when the file cannot be read.
// The caller owns the result (g_object_unref).
GdkPixbuf* LoadButtonPicture(const std::string& path);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_PICTURE_H_
