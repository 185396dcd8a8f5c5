// The kit on the Win32 ANSI API: texts go to the system as the bytes they are.
#include <windows.h>

#include <memory>
#include <string>

#include "kit/backend.h"
#include "kit/native.h"

namespace kit {

namespace {

class Win32Backend : public Backend {
 public:
  void ShowStopBox(const std::string& text, const std::string& title) override {
    MSGBOXPARAMSA params{};
    params.cbSize = sizeof(params);
    params.hwndOwner = GetActiveWindow();
    params.hInstance = GetModuleHandleA(nullptr);
    params.lpszText = text.c_str();
    params.lpszCaption = title.c_str();
    params.dwStyle = MB_ICONSTOP | MB_TOPMOST;  // 16 + 262144: OK only, not system-modal
    params.lpszIcon = nullptr;
    params.dwContextHelpId = 0;
    params.lpfnMsgBoxCallback = nullptr;
    params.dwLanguageId = 0;
    MessageBoxIndirectA(&params);
  }

  [[noreturn]] void ExitProcess(int code) override { native::ExitProcess(code); }

  std::string ExeFileName() override { return native::ExeFileName(); }

  void UnregisterHotKey(Handle window, int id) override {
    ::UnregisterHotKey(reinterpret_cast<HWND>(window), id);
  }

  void DeleteFont(Handle font) override {
    if (font != 0) DeleteObject(reinterpret_cast<HFONT>(font));
  }

  // Windows and controls are not drawn on Win32 yet: every definition is
  // accepted and shows nothing, and the message loop returns at once.
  Handle CreateMainWindow(const WindowSpec&) override { return 0; }
  Handle MakeFont(const FontSpec&) override { return 0; }
  Handle CreateImage(Handle, const ImageSpec&) override { return 0; }
  Handle CreateLabel(Handle, const LabelSpec&, Handle) override { return 0; }
  Handle CreateOwnerButton(Handle, const OwnerButtonSpec&, Handle) override { return 0; }
  Size ScreenSize() override {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  Size OuterSize(Handle) override { return {}; }
  void MoveWindow(Handle, int, int) override {}
  void ShowWindow(Handle) override {}
  void RemoveNotifyIcon(Handle) override {}
  void RunMessageLoop() override {}
  void ProcessPendingMessages() override {}
  bool EscapeKeyDown() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
  Handle ActiveWindow() override { return reinterpret_cast<Handle>(GetActiveWindow()); }
  int ShellExecuteFile(Handle, const std::string&, const std::string&, const std::string&,
                       const std::string&, int) override {
    return 0;
  }
};

}  // namespace

std::unique_ptr<Backend> MakeNativeBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace kit
