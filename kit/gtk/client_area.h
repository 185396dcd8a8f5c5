// A window's client area: a GtkFixed that places its controls at absolute
// positions and paints, below them, the window's background colour and its
// pictures. Pictures are painted here rather than as widgets of their own so
// that they never sit over a control, which would cover it and swallow its
// tooltips.
#ifndef ORBENTA_KIT_GTK_CLIENT_AREA_H_
#define ORBENTA_KIT_GTK_CLIENT_AREA_H_

#include <gtk/gtk.h>

#include "kit/gtk/look.h"

namespace kit::gtk {

// A new client area filled with `background`.
GtkWidget* NewClientArea(Rgb background);

// Paints `picture` (a reference is taken) with its top-left corner at `x`,
// `y`, over the pictures added before and under every control; parts outside
// the area are clipped.
void AddPicture(GtkWidget* client_area, GdkPixbuf* picture, int x, int y);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_CLIENT_AREA_H_
