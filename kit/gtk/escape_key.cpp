/*
 * Keeps a flag on each toplevel as object data: Escape press and release events set and clear it,
 * and losing focus clears it. EscapeHeld reads the flag back, and it reads false before any event
 * because unset data comes back as null, which is zero.
 */
#include "kit/gtk/escape_key.h"

namespace kit::gtk {

namespace {

constexpr char kHeld[] = "orb-escape-held";

void SetHeld(GtkWidget* window, bool held) {
  g_object_set_data(G_OBJECT(window), kHeld, GINT_TO_POINTER(held ? 1 : 0));
}

gboolean OnKey(GtkWidget* window, GdkEventKey* event, gpointer) {
  // A press sets the flag and a release clears it; other keys leave the flag as it is.
  if (event->keyval == GDK_KEY_Escape) SetHeld(window, event->type == GDK_KEY_PRESS);
  return FALSE;  // the key goes on to the focused control
}

gboolean OnFocusOut(GtkWidget* window, GdkEvent*, gpointer) {
  SetHeld(window, false);
  return FALSE;
}

}  // namespace

void TrackEscapeKey(GtkWidget* window) {
  gtk_widget_add_events(window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(window, "key-release-event", G_CALLBACK(OnKey), nullptr);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(OnFocusOut), nullptr);
}

bool EscapeHeld(GtkWidget* window) {
  return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(window), kHeld)) != 0;
}

}  // namespace kit::gtk
