// A window's client area: a GtkFixed that places its controls at absolute
// positions and paints, below them, the window's background colour and its
// pictures. Pictures are painted here rather than as widgets of their own so
// that they never sit over a control, which would cover it and swallow its
// tooltips.
//
// A window manager's frame is mostly thinner than the one Windows draws, so
// a window of the same outer size has a larger client area here. A picture
// that reaches the right or bottom edge of the client area Windows gives the
// window is stretched on to this area's own edge, so that a background
// picture that fills the window on Windows fills it here too.
#ifndef ORBENTA_KIT_GTK_CLIENT_AREA_H_
#define ORBENTA_KIT_GTK_CLIENT_AREA_H_

#include <gtk/gtk.h>

#include "kit/definitions.h"
#include "kit/gtk/look.h"

namespace kit::gtk {

// The client area Windows 10 and 11 give, at 100 % scale, a window of outer
// size `outer` with a caption (`title_bar`) and a sizing border (`sizable`)
// or not.
Size WindowsClientSize(Size outer, bool title_bar, bool sizable);

// A new client area filled with `background`, for a window whose client
// area on Windows is `windows_client`.
GtkWidget* NewClientArea(Rgb background, Size windows_client);

// The size at which a picture asked for at `x`, `y` and `size` is drawn
// while `client_area` is `area_size`: `size`, stretched on to the area's
// right or bottom edge where it reaches that edge of Windows' client area.
Size DrawnSize(GtkWidget* client_area, int x, int y, Size size, Size area_size);

// Paints `picture` (its pixels are copied), asked for at `x`, `y` and
// `size`, over the pictures added before and under every control; parts
// outside the area are clipped. The picture is drawn at its DrawnSize for
// the area's size at the time, scaled when its own size differs from that.
void AddPicture(GtkWidget* client_area, GdkPixbuf* picture, int x, int y, Size size);

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_CLIENT_AREA_H_
