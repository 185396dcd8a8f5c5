#include "kit/win32/picture_control.h"

#include <map>
#include <vector>

#include "kit/win32/picture.h"

namespace kit::win32 {

namespace {

// The picture controls of each window; only the GUI thread touches it.
std::map<HWND, std::vector<HWND>>& Pictures() {
  static std::map<HWND, std::vector<HWND>> pictures;
  return pictures;
}

}  // namespace

HWND CreatePictureControl(HWND window, const RECT& bounds, const std::string& file) {
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // WS_CLIPSIBLINGS: the picture never paints over the controls above it.
  HWND control = CreateWindowExW(
      0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_BITMAP, bounds.left,
      bounds.top, width, height, window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (control == nullptr) return nullptr;
  if (HBITMAP picture = LoadStretchedPicture(file, width, height)) {
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  }
  Pictures()[window].push_back(control);
  LowerPictures(window);
  return control;
}

void LowerPictures(HWND window) {
  const auto found = Pictures().find(window);
  if (found == Pictures().end()) return;
  for (HWND picture : found->second) {
    SetWindowPos(picture, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

}  // namespace kit::win32
