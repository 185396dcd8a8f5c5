#include "kit/win32/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "kit/win32/wide_text.h"

namespace kit::win32 {

namespace {

HICON LoadTrayPicture(const std::string& file) {
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), file.c_str(), IMAGE_ICON, 0, 0, 0);
  if (icon == nullptr) {
    icon = LoadImageA(nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
  }
  return static_cast<HICON>(icon);
}

}  // namespace

void AddTrayIcon(HWND window, const std::string& icon_file, const std::string& tooltip) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = 0;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = LoadTrayPicture(icon_file);
  const std::wstring tip = WideFromProgramText(tooltip);
  // The tip is cut to the field, leaving room for its terminating zero.
  const std::size_t kept = std::min(tip.size(), std::size(data.szTip) - 1);
  std::copy_n(tip.begin(), kept, data.szTip);
  Shell_NotifyIconW(NIM_ADD, &data);
  // The shell keeps its own copy of the picture.
  if (data.hIcon != nullptr) DestroyIcon(data.hIcon);
}

void RemoveTrayIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = 0;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

}  // namespace kit::win32
