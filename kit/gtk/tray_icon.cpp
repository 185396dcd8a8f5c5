#include "kit/gtk/tray_icon.h"

#include <gtk/gtk.h>

namespace kit::gtk {

// GtkStatusIcon is deprecated in GTK 3 but is still the one way GTK 3 offers
// to put an icon in an X11 notification area (the XEmbed system tray).
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

TrayIcon::TrayIcon(const std::string& icon_path, const std::string& tooltip) {
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(icon_path.c_str(), nullptr);
  icon_ = picture != nullptr ? gtk_status_icon_new_from_pixbuf(picture) : gtk_status_icon_new();
  if (picture != nullptr) g_object_unref(picture);
  gtk_status_icon_set_tooltip_text(icon_, tooltip.c_str());
  gtk_status_icon_set_visible(icon_, TRUE);
}

TrayIcon::~TrayIcon() {
  gtk_status_icon_set_visible(icon_, FALSE);
  g_object_unref(icon_);
}

G_GNUC_END_IGNORE_DEPRECATIONS

}  // namespace kit::gtk
