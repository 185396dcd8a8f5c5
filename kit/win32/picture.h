// Pictures for the picture control and the owner-drawn buttons.
#ifndef ORBENTA_KIT_WIN32_PICTURE_H_
#define ORBENTA_KIT_WIN32_PICTURE_H_

#include <windows.h>

#include <string>

namespace kit::win32 {

// A bitmap of `width` by `height` filled with the button-face colour, with
// the picture `file` drawn over it stretched to exactly that size (aspect
// ratio not kept). The picture is looked for as a bitmap file, a bitmap
// resource, a resource of type JPG or GIF, and last as a file of any kind
// the system's OLE picture loader reads (JPEG, GIF). Returns null when
// none of them gives a picture; the caller owns the bitmap.
HBITMAP LoadStretchedPicture(const std::string& file, int width, int height);

// A button picture: the bitmap file `file`, else the bitmap resource of that
// name, with the colour of its first pixel mapped to the window colour and
// its grey tones to the 3-D colours. Null when neither loads; the caller
// owns the bitmap.
HBITMAP LoadButtonPicture(const std::string& file);

// The size of `bitmap` in pixels.
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace kit::win32

#endif  // ORBENTA_KIT_WIN32_PICTURE_H_
