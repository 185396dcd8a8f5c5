// The picture control: a window's background picture, beneath its other
// controls.
#ifndef ORBENTA_KIT_WIN32_PICTURE_CONTROL_H_
#define ORBENTA_KIT_WIN32_PICTURE_CONTROL_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// Creates a picture control at `bounds` in `window`'s client area showing
// `file` stretched to the control's size (see LoadStretchedPicture); it
// stays empty when the file gives no picture.
HWND CreatePictureControl(HWND window, const RECT& bounds, const std::string& file);

// Keeps `window`'s picture controls beneath its other controls; call after
// adding a control, which the system puts at the bottom.
void LowerPictures(HWND window);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_PICTURE_CONTROL_H_
