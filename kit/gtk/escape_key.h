// Whether the Escape key is held down in a window, followed from the
// window's own key events: a close request is ignored while it is.
#ifndef ORBENTA_KIT_GTK_ESCAPE_KEY_H_
#define ORBENTA_KIT_GTK_ESCAPE_KEY_H_

#include <gtk/gtk.h>

namespace kit::gtk {

// Starts following the Escape key in `window` (a toplevel). Losing the
// keyboard focus counts as letting go, since the release then goes elsewhere.
void TrackEscapeKey(GtkWidget* window);

// True while Escape is down in `window`, which TrackEscapeKey must have been
// given.
bool EscapeHeld(GtkWidget* window);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_ESCAPE_KEY_H_
