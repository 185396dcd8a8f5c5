// A window's icon in the desktop's notification area, with a tooltip.
#ifndef ORBENTA_KIT_GTK_TRAY_ICON_H_
#define ORBENTA_KIT_GTK_TRAY_ICON_H_

#include <string>

typedef struct _GtkStatusIcon GtkStatusIcon;

namespace kit::gtk {

// The icon is shown from construction to destruction. Clicks on it do
// nothing. A file that cannot be read gives an icon without a picture.
class TrayIcon {
 public:
  // `tooltip` is UTF-8.
  TrayIcon(const std::string& icon_path, const std::string& tooltip);
  ~TrayIcon();

  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

 private:
  GtkStatusIcon* icon_;
};

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_TRAY_ICON_H_
