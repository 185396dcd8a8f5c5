// A top-level window's outer size, frame included, as a window is sized on
// Windows. GTK sizes the client area and the window manager draws its frame
// around it, so the client gets the outer size less the frame that the
// window manager reports for the window (_NET_FRAME_EXTENTS).
#ifndef ORBENTA_KIT_GTK_OUTER_SIZE_H_
#define ORBENTA_KIT_GTK_OUTER_SIZE_H_

#include <gtk/gtk.h>

#include "kit/definitions.h"

namespace kit::gtk {

// Gives the hidden top-level `window` the outer size `outer`. `client_area`
// is the window's child; when `fixed_size`, it is held at the client size
// too. Asks a running window manager for the frame it will draw (waiting a
// moment for the answer) so that the window is shown at its size; one that
// tells its frame only later gets the window resized then, once. Without a
// window manager, or off X11, the client is the whole outer size.
void SetOuterSize(GtkWidget* window, GtkWidget* client_area, Size outer, bool fixed_size);

// The outer size of a window given one by SetOuterSize: its client size
// plus the frame, as far as the window manager has told it.
Size OuterSize(GtkWidget* window);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_OUTER_SIZE_H_
