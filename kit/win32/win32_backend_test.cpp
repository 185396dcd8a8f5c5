// The Win32 backend drawing real windows: run under Wine against an X
// server, in the sample folder, whose pictures, icon and cursor it loads.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "kit/backend.h"
#include "kit/state.h"
#include "kit/win32/picture.h"
#include "kit/win32/wide_text.h"
#include "kit/window_procedures.h"

namespace kit {
namespace {

// Windows-1256 bytes of an Arabic word, "كتاب" (book), and their UTF-16.
constexpr char kBookCp1256[] = "\xDF\xCA\xC7\xC8";
constexpr wchar_t kBookWide[] = L"\u0643\u062A\u0627\u0628";

// The kit keeps a window's HWND as its Handle value, so casting back gives the window the backend
// created.
HWND AsWindow(Handle handle) { return reinterpret_cast<HWND>(handle); }

// Counts how often CountClick runs. The suite's window outlives each test, so every test that
// reads this count sets it to 0 first.
int g_clicks = 0;

rt::Value CountClick(rt::Args) {
  ++g_clicks;
  return rt::Value();
}

COLORREF PixelOf(HWND window, int x, int y) {
  // GetDC is paired with ReleaseDC so that each read gives back the DC it took.
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

class Win32BackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Relative names such as back/wr.jpg and close.BMP are looked up from the current folder, so
    // it must be the sample folder before any definition.
    ASSERT_TRUE(SetCurrentDirectoryA(ORB_SAMPLE_DIR));
    // A fresh State makes the slots follow definition order: 0 the window, 1 image1, 2 missing, 3
    // lbl1, 4 btn1, as Control(slot) expects.
    GetState() = State{};

    WindowSpec window;
    window.name = "win1";
    window.caption = "ORBENTA";
    window.x = 10;
    window.y = 10;
    window.width = 499;
    window.height = 398;
    window.maximize_box = false;
    // White selects the stock white brush for the class, which the frame test compares against.
    window.background = Color{255, 255, 255};
    window.icon = "VANTIKICON";
    window.cursor = "CUR/wrl.ani";
    window.notify_icon = "icon/wrl.ico";
    window.notify_tooltip = kBookCp1256;
    DEFINEWINDOW(window);
    // A zero handle means creation failed, and GetLastError is read at once to report why.
    ASSERT_NE(GetState().controls[0].handle, 0u) << "Wine made no window: " << GetLastError();
    // Centred while still hidden; the frame test expects x = (screen width - 499) / 2, for example
    // 262 on a 1024-wide screen.
    DOMETHOD("win1", "Center");

    DEFINEIMAGE({"image1", -28, -14, 519, 377, "back/wr.jpg"});
    // A file that does not exist leaves this picture control with no image, which the picture test
    // checks.
    DEFINEIMAGE({"missing", 0, 0, 40, 40, "back/none.jpg"});

    LabelSpec label;
    label.name = "lbl1";
    label.x = 48;
    label.y = 51;
    label.width = 350;
    label.height = 45;
    label.text = kBookCp1256;
    label.font = {"Arial", 26, true};
    label.background = Color{210, 210, 0};
    label.foreground = Color{255, 0, 255};
    label.tooltip = "T3";
    DEFINELABEL(label);

    OwnerButtonSpec button;
    button.name = "btn1";
    button.x = 427;
    button.y = 306;
    button.width = 57;
    button.height = 49;
    button.font = {"Arial", 9};
    button.picture = "close.BMP";
    button.placement = PicturePlacement::kAbove;
    // An empty tooltip is still attached, so together with lbl1's T3 the tooltip control holds two
    // tools.
    button.tooltip = "";
    button.action = rt::Value::NewBlock(&CountClick);
    DEFINEOWNERBUTTON(button);
    ENDWINDOW();

    CurrentBackend().ShowWindow(GetState().controls[0].handle);
    // Draining after showing lets the window's pending messages run before any test looks at it.
    PROCESSMESSAGES();
  }

  static HWND Control(std::size_t slot) { return AsWindow(GetState().controls[slot].handle); }
};

TEST(WideText, DecodesWindows1256) {
  EXPECT_EQ(win32::WideFromProgramText(kBookCp1256), kBookWide);
  EXPECT_EQ(win32::WideFromProgramText("PDF Reader"), L"PDF Reader");
  EXPECT_EQ(win32::WideFromProgramText("\x81\xFF"), L"\u067E\u06D2");  // peh, yeh barree
  EXPECT_EQ(win32::WideFromProgramText(""), L"");
}

TEST_F(Win32BackendTest, MainWindowHasItsClassFrameAndCentredPlace) {
  HWND window = Control(0);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  EXPECT_STREQ(name, L"win1");
  wchar_t caption[16] = {};
  GetWindowTextW(window, caption, 16);
  EXPECT_STREQ(caption, L"ORBENTA");

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  for (DWORD wanted : std::initializer_list<DWORD>{WS_POPUP, WS_CAPTION, WS_SYSMENU, WS_THICKFRAME,
                                                   WS_MINIMIZEBOX}) {
    EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
  }
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)),
            GetStockObject(WHITE_BRUSH));
  EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0) << "no class icon";
  EXPECT_NE(GetClassLongPtrW(window, GCLP_HCURSOR), 0) << "CUR/wrl.ani did not load";

  RECT outer{};
  GetWindowRect(window, &outer);
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(outer.left, (screen_width - 499) / 2);
  EXPECT_EQ(outer.top, (screen_height - 398) / 2);
  EXPECT_EQ(outer.right - outer.left, 499);
  EXPECT_EQ(outer.bottom - outer.top, 398);
}

TEST_F(Win32BackendTest, PictureIsStretchedOrLeftEmpty) {
  const auto shown =
      reinterpret_cast<HBITMAP>(SendMessageW(Control(1), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(shown, nullptr) << "back/wr.jpg gave no picture";
  const SIZE size = win32::BitmapSize(shown);
  EXPECT_EQ(size.cx, 519);
  EXPECT_EQ(size.cy, 377);
  EXPECT_EQ(SendMessageW(Control(2), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
}

TEST_F(Win32BackendTest, LabelShowsArabicInItsColours) {
  HWND label = Control(3);
  wchar_t text[16] = {};
  GetWindowTextW(label, text, 16);
  EXPECT_STREQ(text, kBookWide);
  // Far right of the label, past the text: the background alone.
  RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  EXPECT_EQ(PixelOf(label, 340, 40), RGB(210, 210, 0));
}

TEST_F(Win32BackendTest, ButtonIsOwnerDrawnAndCallsItsAction) {
  HWND button = Control(4);
  EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_NE(win32::LoadButtonPicture("close.BMP"), nullptr);
  g_clicks = 0;
  SendMessageW(button, BM_CLICK, 0, 0);
  // Draining makes sure anything the click queued is dispatched before the count is read.
  PROCESSMESSAGES();
  EXPECT_EQ(g_clicks, 1);
}

TEST_F(Win32BackendTest, DrainDispatchesWhatIsPostedAndReturnsOnAnEmptyQueue) {
  // Emptying the queue first keeps messages left by earlier tests out of the count.
  PROCESSMESSAGES();
  g_clicks = 0;
  PostMessageW(Control(4), BM_CLICK, 0, 0);
  // A thread message with no window must also be taken off the queue by the drain, which the peek
  // below checks.
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  PROCESSMESSAGES();
  EXPECT_EQ(g_clicks, 1);
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE | PM_QS_POSTMESSAGE));
  // If the drain waited for a message, this loop would block instead of returning.
  for (int i = 0; i < 100; ++i) PROCESSMESSAGES();  // nothing waiting: returns at once
  EXPECT_EQ(g_clicks, 1);
}

TEST_F(Win32BackendTest, TooltipsAreAttachedIncludingAnEmptyOne) {
  // The tooltip control is found through a property kept on the main window.
  HWND tooltips = static_cast<HWND>(GetPropW(Control(0), L"OrbentaTooltips"));
  ASSERT_NE(tooltips, nullptr);
  EXPECT_EQ(SendMessageW(tooltips, TTM_GETTOOLCOUNT, 0, 0), 2);
}

}  // namespace
}  // namespace kit
