// A window's icon in the desktop's notification area, with a tooltip.
#ifndef ORBENTA_KIT_GTK_TRAY_ICON_H_
#define ORBENTA_KIT_GTK_TRAY_ICON_H_

#include <string>

typedef struct _GtkStatusIcon GtkStatusIcon;

namespace kit::gtk {

// The icon is shown from construction to destruction. Clicks on it do
// nothing. A file that cannot be read gives an icon without a picture.
//
// The icon is put up once the main loop is next idle, after the windows
// being shown have been sent to the screen: setting up a notification-area
// icon costs about as much as a window, and would otherwise delay the
// program's first window.
class TrayIcon {
 public:
  // `tooltip` is UTF-8.
  TrayIcon(const std::string& icon_path, const std::string& tooltip);
  ~TrayIcon();

  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

 private:
  static int PutUp(void* self);

  std::string icon_path_;
  std::string tooltip_;
  unsigned pending_ = 0;  // the idle source that puts the icon up; 0 once it ran
  GtkStatusIcon* icon_ = nullptr;
};

}  // namespace kit::gtk

#endif  // ORBENTA_KIT_GTK_TRAY_ICON_H_
