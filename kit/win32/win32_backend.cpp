// The kit on Win32. Texts reach the system through the wide functions,
// decoded from the program's code page (wide_text.h); file names and the
// shell's arguments go through the ANSI functions as the bytes they are.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/backend.h"
#include "kit/events.h"
#include "kit/win32/font.h"
#include "kit/win32/label.h"
#include "kit/win32/main_window.h"
#include "kit/win32/message_loop.h"
#include "kit/win32/owner_button.h"
#include "kit/win32/picture_control.h"
#include "kit/win32/shell.h"
#include "kit/win32/tooltips.h"
#include "kit/win32/tray_icon.h"
#include "platform/this_process.h"

namespace kit {

namespace {

// The kit's handles carry native window, font and control handles; these casts convert between
// them unchanged.
HWND AsWindow(Handle handle) { return reinterpret_cast<HWND>(handle); }
Handle AsHandle(const void* object) { return reinterpret_cast<Handle>(object); }

// Packs the channels with RGB, red in the low byte.
COLORREF AsColour(const Color& colour) { return RGB(colour.red, colour.green, colour.blue); }

// An unset colour stays unset so the caller can fall back to a system colour.
std::optional<COLORREF> AsColour(const std::optional<Color>& colour) {
  if (!colour) return std::nullopt;
  return AsColour(*colour);
}

// Turns position and size into a RECT: 10, 20, 100, 30 gives right 110 and bottom 50.
RECT Bounds(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// Plain functions for MainWindowEvents that forward to the kit's events with the control or window
// as a handle.
void Clicked(HWND control) { OnCommand(AsHandle(control)); }
void CloseRequested(HWND window) { OnCloseRequest(AsHandle(window)); }

// The system puts a new control beneath the others, the background picture
// too: put the picture back beneath it, and attach its tooltip if it has one.
void Placed(HWND window, HWND control, const std::optional<std::string>& tooltip) {
  // A control the system refused gets neither reordering nor a tooltip.
  if (control == nullptr) return;
  win32::LowerPictures(window);
  // An unset tooltip attaches nothing; a set but empty one is still attached.
  if (tooltip) win32::AttachTooltip(window, control, *tooltip);
}

class Win32Backend : public Backend {
 public:
  // Blocks until the box is closed; owned by the active window when there is one, and text and
  // title go to the ANSI function as the bytes they are.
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

  [[noreturn]] void ExitProcess(int code) override { platform::ExitProcess(code); }

  std::string ExeFileName() override { return platform::ExeFileName(); }

  void UnregisterHotKey(Handle window, int id) override {
    ::UnregisterHotKey(AsWindow(window), id);
  }

  void DeleteFont(Handle font) override {
    if (font != 0) DeleteObject(reinterpret_cast<HFONT>(font));
  }

  // Copies the spec into a MainWindowLook; an unset background falls back to the system window
  // colour.
  Handle CreateMainWindow(const WindowSpec& spec) override {
    win32::MainWindowLook look;
    look.name = spec.name;
    look.caption = spec.caption;
    look.bounds = Bounds(spec.x, spec.y, spec.width, spec.height);
    look.title_bar = spec.title_bar;
    look.system_menu = spec.system_menu;
    look.minimize_box = spec.minimize_box;
    look.maximize_box = spec.maximize_box;
    look.sizable = spec.sizable;
    look.topmost = spec.topmost;
    look.background = AsColour(spec.background).value_or(GetSysColor(COLOR_WINDOW));
    look.icon = spec.icon;
    look.cursor = spec.cursor;
    // Clicks and close requests reach the kit through Clicked and CloseRequested.
    HWND window = win32::CreateMainWindow(look, {&Clicked, &CloseRequested});
    // The icon is added only when one is named; tray_window_ then remembers this window, and a
    // later main window with an icon takes its place there.
    if (window != nullptr && !spec.notify_icon.empty()) {
      win32::AddTrayIcon(window, spec.notify_icon, spec.notify_tooltip);
      tray_window_ = window;
    }
    return AsHandle(window);
  }

  Handle MakeFont(const FontSpec& font) override {
    return AsHandle(win32::MakeFont(
        {font.name, font.size, font.bold, font.italic, font.underline, font.strikeout}));
  }

  // Not passed to Placed: CreatePictureControl already lowers the pictures, and images take no
  // tooltip.
  Handle CreateImage(Handle window, const ImageSpec& spec) override {
    return AsHandle(win32::CreatePictureControl(
        AsWindow(window), Bounds(spec.x, spec.y, spec.width, spec.height), spec.file));
  }

  Handle CreateLabel(Handle window, const LabelSpec& spec, Handle font) override {
    HWND label = win32::CreateLabelControl(
        AsWindow(window), Bounds(spec.x, spec.y, spec.width, spec.height), spec.text,
        reinterpret_cast<HFONT>(font), {AsColour(spec.background), AsColour(spec.foreground)});
    // Puts the pictures back beneath the new label and attaches its tooltip.
    Placed(AsWindow(window), label, spec.tooltip);
    return AsHandle(label);
  }

  Handle CreateOwnerButton(Handle window, const OwnerButtonSpec& spec, Handle font) override {
    win32::ButtonLook look;
    look.caption = spec.caption;
    look.foreground = AsColour(spec.foreground);
    look.picture = spec.picture;
    // Any placement other than kAbove is drawn beside the caption.
    look.side = spec.placement == PicturePlacement::kAbove ? win32::PictureSide::kAbove
                                                           : win32::PictureSide::kBeside;
    HWND button = win32::CreateOwnerButtonControl(AsWindow(window),
                                                  Bounds(spec.x, spec.y, spec.width, spec.height),
                                                  reinterpret_cast<HFONT>(font), look);
    Placed(AsWindow(window), button, spec.tooltip);
    return AsHandle(button);
  }

  Size ScreenSize() override {
    // The primary screen's size in pixels.
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }

  Size OuterSize(Handle window) override {
    RECT outer{};
    // A failed lookup, such as for a destroyed window, gives an empty size.
    if (!GetWindowRect(AsWindow(window), &outer)) return {};
    return {outer.right - outer.left, outer.bottom - outer.top};
  }

  void MoveWindow(Handle window, int x, int y) override {
    // Moves only: size, z-order and activation stay as they are.
    SetWindowPos(AsWindow(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void ShowWindow(Handle window) override {
    ::ShowWindow(AsWindow(window), SW_SHOW);
    // UpdateWindow paints at once, before the message loop runs.
    UpdateWindow(AsWindow(window));
  }

  void RemoveNotifyIcon(Handle window) override {
    // Only the window that got the tray icon removes it, and only once; later calls do nothing.
    if (AsWindow(window) != tray_window_ || tray_window_ == nullptr) return;
    win32::RemoveTrayIcon(tray_window_);
    tray_window_ = nullptr;
  }

  void RunMessageLoop() override { win32::RunMessageLoop(); }

  void ProcessPendingMessages() override { win32::DrainMessages(); }

  // The high bit of GetAsyncKeyState means the key is down at the moment of the call, whatever the
  // thread's queue holds.
  bool EscapeKeyDown() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

  // Null when no window of this thread is active.
  Handle ActiveWindow() override { return AsHandle(GetActiveWindow()); }

  int ShellExecuteFile(Handle owner, const std::string& operation, const std::string& file,
                       const std::string& parameters, const std::string& folder,
                       int show) override {
    // show is passed through unchanged as the shell's show command.
    return win32::OpenWithShell(AsWindow(owner), operation, file, parameters, folder, show);
  }

 private:
  HWND tray_window_ = nullptr;  // the window whose notification-area icon is shown
};

}  // namespace

// Each call makes a new backend with no tray window recorded.
std::unique_ptr<Backend> MakeNativeBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace kit
