#include "kit/gtk/tray_icon.h"

#include <gtk/gtk.h>

namespace kit::gtk {

// GtkStatusIcon is deprecated in GTK 3 but is still the one way GTK 3 offers
// to put an icon in an X11 notification area (the XEmbed system tray).
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

TrayIcon::TrayIcon(const std::string& icon_path, const std::string& tooltip)
    : icon_path_(icon_path), tooltip_(tooltip) {
  pending_ = g_idle_add_full(G_PRIORITY_LOW, &TrayIcon::PutUp, this, nullptr);
}

TrayIcon::~TrayIcon() {
  if (pending_ != 0) g_source_remove(pending_);
  if (icon_ == nullptr) return;
  gtk_status_icon_set_visible(icon_, FALSE);
  g_object_unref(icon_);
}

int TrayIcon::PutUp(void* data) {
  TrayIcon* self = static_cast<TrayIcon*>(data);
  self->pending_ = 0;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(self->icon_path_.c_str(), nullptr);
  self->icon_ =
      picture != nullptr ? gtk_status_icon_new_from_pixbuf(picture) : gtk_status_icon_new();
  if (picture != nullptr) g_object_unref(picture);
  gtk_status_icon_set_tooltip_text(self->icon_, self->tooltip_.c_str());
  gtk_status_icon_set_visible(self->icon_, TRUE);
  return G_SOURCE_REMOVE;
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace kit::gtk
