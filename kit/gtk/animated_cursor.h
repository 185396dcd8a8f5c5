// A window's cursor from a cursor file, animated when the file holds frames
// (an .ani cursor): each frame is shown for its own delay, on a timer.
#ifndef ORBENTA_KIT_GTK_ANIMATED_CURSOR_H_
#define ORBENTA_KIT_GTK_ANIMATED_CURSOR_H_

#include <gtk/gtk.h>

#include <string>

namespace kit::gtk {

// Gives `window` (a toplevel) the cursor in `path` for its whole life; its
// child windows inherit it. Returns false, leaving the cursor as it was, when
// the file cannot be read as a cursor or picture.
bool AttachAnimatedCursor(GtkWidget* window, const std::string& path);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_ANIMATED_CURSOR_H_
