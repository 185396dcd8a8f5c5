// The GTK pieces drawn for real, under Xvfb, and read back pixel by pixel.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "kit/gtk/animated_cursor.h"
#include "kit/gtk/client_area.h"
#include "kit/gtk/escape_key.h"
#include "kit/gtk/execute.h"
#include "kit/gtk/label.h"
#include "kit/gtk/look.h"
#include "kit/gtk/outer_size.h"
#include "kit/gtk/owner_button.h"
#include "kit/gtk/picture.h"
#include "platform/testing/scratch_folder.h"

namespace kit::gtk {
namespace {

const std::string kSamples = ORB_SAMPLE_DIR;

// With 0 it handles pending events once; otherwise it keeps handling them, sleeping 5 ms between
// rounds, until the time is up, so redraws and timeouts get their turn.
void Pump(int milliseconds = 0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    while (gtk_events_pending()) gtk_main_iteration();
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

// The row stride can exceed width times channels, and the channel count is 3 or 4, so both are
// read from the picture; only red, green and blue are returned.
Rgb PixelAt(GdkPixbuf* picture, int x, int y) {
  const guchar* p = gdk_pixbuf_read_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
                    x * gdk_pixbuf_get_n_channels(picture);
  return {p[0], p[1], p[2]};
}

// Expects four channels with alpha last, as a pixbuf from LoadButtonPicture has.
int AlphaAt(GdkPixbuf* picture, int x, int y) {
  return gdk_pixbuf_read_pixels(picture)[y * gdk_pixbuf_get_rowstride(picture) + x * 4 + 3];
}

// Where pixels of `colour` lie in `picture`: their count and bounding box.
struct Found {
  // The start values make an empty result recognisable: with count 0, left stays above right and
  // top above bottom.
  int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};
Found Find(GdkPixbuf* picture, Rgb colour, int tolerance = 0) {
  Found found;
  for (int y = 0; y < gdk_pixbuf_get_height(picture); ++y) {
    for (int x = 0; x < gdk_pixbuf_get_width(picture); ++x) {
      const Rgb p = PixelAt(picture, x, y);
      // Each channel may differ by up to `tolerance`, so anti-aliased edges of text and scaled
      // pictures still count.
      if (std::abs(p.red - colour.red) <= tolerance &&
          std::abs(p.green - colour.green) <= tolerance &&
          std::abs(p.blue - colour.blue) <= tolerance) {
        ++found.count;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
      }
    }
  }
  return found;
}

// Shows `widget` at `width` by `height` in an offscreen window and returns
// what it drew; the caller owns the result.
GdkPixbuf* Render(GtkWidget* widget, int width, int height) {
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_widget_set_size_request(widget, width, height);
  gtk_container_add(GTK_CONTAINER(window), widget);
  gtk_widget_show_all(window);
  // 50 ms of pumping lets the window be laid out and drawn before it is read back.
  Pump(50);
  GdkPixbuf* shot = gtk_offscreen_window_get_pixbuf(GTK_OFFSCREEN_WINDOW(window));
  gtk_widget_destroy(window);
  return shot;
}

class GtkPiecesTest : public testing::Test {
 protected:
  // gtk_init_check fails without a display, so the suite reports that at once.
  static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }
};

TEST_F(GtkPiecesTest, LabelPaintsItsBackgroundAndTextInItsColours) {
  PangoFontDescription* font = NewFont("DejaVu Sans", 20, true);
  GtkWidget* label = NewLabel({"Lesson", font, {210, 210, 0}, {255, 0, 255}});
  pango_font_description_free(font);
  GdkPixbuf* shot = Render(label, 200, 40);
  // The bottom-right pixel lies away from the text, so it shows the background colour.
  EXPECT_EQ(PixelAt(shot, 190, 35), (Rgb{210, 210, 0}));
  const Found text = Find(shot, {255, 0, 255});
  EXPECT_GT(text.count, 20);
  EXPECT_LT(text.left, 10) << "left-aligned";
  g_object_unref(shot);
}

TEST_F(GtkPiecesTest, ArabicLabelStaysLeftAligned) {
  GtkWidget* label =
      NewLabel({"\xd9\x83\xd8\xaa\xd8\xa7\xd8\xa8", nullptr, {255, 255, 255}, {0, 0, 0}});
  GdkPixbuf* shot = Render(label, 300, 30);
  // The tolerance of 80 takes in the grey edges of anti-aliased glyphs.
  const Found text = Find(shot, {0, 0, 0}, 80);
  ASSERT_GT(text.count, 0);
  // Ending in the left half of the 300-pixel width shows the right-to-left text is still
  // left-aligned.
  EXPECT_LT(text.right, 150);
  g_object_unref(shot);
}

TEST_F(GtkPiecesTest, ButtonPictureLosesItsFirstPixelsColour) {
  GdkPixbuf* picture = LoadButtonPicture(kSamples + "/close.BMP");
  ASSERT_NE(picture, nullptr);
  // Two corner pixels and one inner pixel are checked: the corners match the first pixel's colour
  // and go transparent, while the inner one keeps full alpha.
  EXPECT_EQ(AlphaAt(picture, 0, 0), 0);
  EXPECT_EQ(AlphaAt(picture, 27, 27), 0);
  EXPECT_EQ(AlphaAt(picture, 14, 4), 255);
  g_object_unref(picture);
  EXPECT_EQ(LoadButtonPicture(kSamples + "/missing.BMP"), nullptr);
}

TEST_F(GtkPiecesTest, OwnerButtonPlacesPictureAndCaption) {
  const Rgb disc{200, 30, 30}, caption{0, 0, 255}, key{255, 0, 255};
  struct Case {
    PicturePlace place;
    int width, height;
  } const cases[] = {{PicturePlace::kAbove, 60, 70}, {PicturePlace::kBeside, 140, 40}};
  GdkPixbuf* picture = LoadButtonPicture(kSamples + "/close.BMP");
  ASSERT_NE(picture, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place == PicturePlace::kAbove ? "above" : "beside");
    PangoFontDescription* font = NewFont("DejaVu Sans", 11, false);
    // The same picture serves both cases; it is released only after the loop, once every button
    // built from it is gone.
    GtkWidget* button = NewOwnerButton({"Go", font, caption, picture, c.place});
    pango_font_description_free(font);
    GdkPixbuf* shot = Render(button, c.width, c.height);
    const Found drawn_picture = Find(shot, disc, 10);
    // The caption's tolerance is wide because small anti-aliased text has few pixels of the exact
    // colour.
    const Found drawn_caption = Find(shot, caption, 60);
    ASSERT_GT(drawn_picture.count, 100);
    ASSERT_GT(drawn_caption.count, 5);
    EXPECT_EQ(Find(shot, key).count, 0) << "the key colour is transparent";
    if (c.place == PicturePlace::kAbove) {
      // Comparing bounding boxes checks the order LayOutButton gives: the picture lies wholly
      // above, or wholly left of, the caption.
      EXPECT_LT(drawn_picture.bottom, drawn_caption.top);
    } else {
      EXPECT_LT(drawn_picture.right, drawn_caption.left);
    }
    g_object_unref(shot);
  }
  g_object_unref(picture);
}

TEST_F(GtkPiecesTest, StretchedPictureHasExactlyTheAskedSizeOverTheFace) {
  GdkPixbuf* picture = LoadStretchedPicture(kSamples + "/back/wr.jpg", 519, 377, kButtonFace);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(picture), 519);
  EXPECT_EQ(gdk_pixbuf_get_height(picture), 377);
  g_object_unref(picture);

  // A transparent picture leaves the face showing.
  const platform::testing::ScratchFolder folder;
  const std::string clear = folder.File("clear.png");
  GdkPixbuf* transparent = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 4, 4);
  // Filling with 0 sets every channel, alpha included, to zero, giving a fully transparent 4 by 4
  // picture.
  gdk_pixbuf_fill(transparent, 0);
  ASSERT_TRUE(gdk_pixbuf_save(transparent, clear.c_str(), "png", nullptr, nullptr));
  g_object_unref(transparent);
  picture = LoadStretchedPicture(clear, 30, 20, {1, 2, 3});
  ASSERT_NE(picture, nullptr);
  // The far corner of the 30 by 20 result shows the face colour through the transparent source.
  EXPECT_EQ(PixelAt(picture, 29, 19), (Rgb{1, 2, 3}));
  g_object_unref(picture);

  EXPECT_EQ(LoadStretchedPicture(kSamples + "/back/missing.jpg", 519, 377, kButtonFace), nullptr);
  // A zero width gives null even for a readable file, since the size is checked first.
  EXPECT_EQ(LoadStretchedPicture(clear, 0, 377, kButtonFace), nullptr);
}

TEST_F(GtkPiecesTest, ClientAreaPaintsItsColourAndClipsAPictureAtANegativePosition) {
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 60, 40);
  gdk_pixbuf_fill(picture, 0x102030ff);
  // One marked pixel at 28,14 must land on the area's 0,0.
  guchar* mark = gdk_pixbuf_get_pixels(picture) + 14 * gdk_pixbuf_get_rowstride(picture) + 28 * 3;
  mark[0] = 250, mark[1] = 0, mark[2] = 0;
  GtkWidget* area = NewClientArea({255, 255, 255}, {100, 50});
  // Placed at -28,-14, the 60 by 40 picture covers the area's x 0 to 31 and y 0 to 25, and the
  // pixels checked below straddle those edges; 0x102030 reads back as 16, 32, 48.
  AddPicture(area, picture, -28, -14, {60, 40});
  g_object_unref(picture);
  GdkPixbuf* shot = Render(area, 100, 50);
  EXPECT_EQ(PixelAt(shot, 0, 0), (Rgb{250, 0, 0}));
  EXPECT_EQ(PixelAt(shot, 31, 25), (Rgb{16, 32, 48}));
  EXPECT_EQ(PixelAt(shot, 32, 25), (Rgb{255, 255, 255})) << "right of the picture";
  EXPECT_EQ(PixelAt(shot, 10, 26), (Rgb{255, 255, 255})) << "below the picture";
  g_object_unref(shot);
}

TEST_F(GtkPiecesTest, PictureThatFillsWindowsClientAreaFillsALargerOne) {
  GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 60, 40);
  gdk_pixbuf_fill(picture, 0x102030ff);
  struct Case {
    Size windows_client;
    bool fills_width, fills_height;
    Size drawn;
  } const cases[] = {
      {{32, 26}, true, true, {128, 64}},   // exactly to Windows' edges
      {{30, 20}, true, true, {128, 64}},   // past them
      {{32, 40}, true, false, {128, 40}},  // short of the bottom edge on Windows
      {{40, 26}, false, true, {60, 64}},   // short of the right edge on Windows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windows_client.width << "x" << c.windows_client.height);
    GtkWidget* area = NewClientArea({255, 255, 255}, c.windows_client);
    // The cases expect the drawn size to reach the area's edges from the picture's origin when the
    // picture reached Windows' edges: 100 + 28 = 128 wide and 50 + 14 = 64 high. An axis that fell
    // short keeps the picture's own size.
    EXPECT_EQ(DrawnSize(area, -28, -14, {60, 40}, {100, 50}), c.drawn);
    // An area smaller than the Windows client size keeps the picture at 60 by 40 in every case.
    EXPECT_EQ(DrawnSize(area, -28, -14, {60, 40}, {20, 20}), (Size{60, 40})) << "a smaller area";
    AddPicture(area, picture, -28, -14, {60, 40});
    GdkPixbuf* shot = Render(area, 100, 50);
    const Rgb white{255, 255, 255};
    // Column 99 and row 49 are the area's last; they show the picture only on an axis where it was
    // stretched.
    EXPECT_EQ(PixelAt(shot, 99, 10) != white, c.fills_width);
    EXPECT_EQ(PixelAt(shot, 10, 49) != white, c.fills_height);
    EXPECT_EQ(PixelAt(shot, 99, 49) != white, c.fills_width && c.fills_height);
    EXPECT_EQ(PixelAt(shot, 0, 0), (Rgb{16, 32, 48}));
    g_object_unref(shot);
  }
  g_object_unref(picture);
}

TEST_F(GtkPiecesTest, WindowsClientSizeLeavesOutTheFrame) {
  // From 499 by 398 the three cases take off 16 by 39, 6 by 29 and nothing; 10 by 10 shows the
  // result stops at zero instead of going negative.
  EXPECT_EQ(WindowsClientSize({499, 398}, true, true), (Size{483, 359}));
  EXPECT_EQ(WindowsClientSize({499, 398}, true, false), (Size{493, 369}));
  EXPECT_EQ(WindowsClientSize({499, 398}, false, false), (Size{499, 398}));
  EXPECT_EQ(WindowsClientSize({10, 10}, true, true), (Size{0, 0}));
}

TEST_F(GtkPiecesTest, WithoutAWindowManagerTheClientIsTheWholeOuterSize) {
  for (const bool fixed_size : {false, true}) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = NewClientArea({255, 255, 255}, {483, 359});
    gtk_container_add(GTK_CONTAINER(window), area);
    // Under Xvfb no window manager runs, so no frame is reported and the client area gets all of
    // 499 by 398, whether the size is fixed or not.
    SetOuterSize(window, area, {499, 398}, fixed_size);
    EXPECT_EQ(OuterSize(window), (Size{499, 398}));
    gtk_widget_show_all(window);
    Pump(50);
    EXPECT_EQ(gtk_widget_get_allocated_width(area), 499);
    EXPECT_EQ(gtk_widget_get_allocated_height(area), 398);
    gtk_widget_destroy(window);
  }
}

// A window manager that tells its frame only once the window is shown: the
// frame is set on the window here as a manager would set it.
TEST_F(GtkPiecesTest, AFrameToldLateShrinksTheClientOnce) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* area = NewClientArea({255, 255, 255}, {483, 359});
  gtk_container_add(GTK_CONTAINER(window), area);
  SetOuterSize(window, area, {499, 398}, false);
  gtk_widget_show_all(window);
  Pump(50);
  auto tell_frame = [&](std::array<long, 4> sides) {
    // _NET_FRAME_EXTENTS holds left, right, top and bottom as 32-bit CARDINALs, which the X
    // property API takes as an array of long.
    gdk_property_change(gtk_widget_get_window(window),
                        gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(sides.data()), 4);
    Pump(100);
  };
  // A frame of 1, 1, 20, 5 makes the client 499 - 1 - 1 = 497 wide and 398 - 20 - 5 = 373 high,
  // while the outer size stays 499 by 398.
  tell_frame({1, 1, 20, 5});
  EXPECT_EQ(gtk_widget_get_allocated_width(area), 497);
  EXPECT_EQ(gtk_widget_get_allocated_height(area), 373);
  EXPECT_EQ(OuterSize(window), (Size{499, 398}));
  // A second report with no frame would restore the full height if fitting were repeated; the
  // height staying 373 shows it happens once.
  tell_frame({0, 0, 0, 0});
  EXPECT_EQ(gtk_widget_get_allocated_height(area), 373) << "fitted once only";
  gtk_widget_destroy(window);
}

TEST_F(GtkPiecesTest, AnimatedCursorPlaysItsFrames) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  EXPECT_FALSE(AttachAnimatedCursor(window, kSamples + "/CUR/missing.ani"));
  ASSERT_TRUE(AttachAnimatedCursor(window, kSamples + "/CUR/wrl.ani"));
  gtk_widget_show(window);
  std::set<GdkCursor*> seen;
  // Runs up to 40 rounds of 20 ms, stopping once three different cursors have been seen.
  for (int i = 0; i < 40 && seen.size() < 3; ++i) {
    Pump(20);
    seen.insert(gdk_window_get_cursor(gtk_widget_get_window(window)));
  }
  // Null is dropped so a moment with no cursor set is not counted as a frame.
  seen.erase(nullptr);
  EXPECT_GE(seen.size(), 3u);
  gtk_widget_destroy(window);
}

TEST_F(GtkPiecesTest, EscapeIsHeldFromPressToReleaseOrFocusLoss) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  TrackEscapeKey(window);
  gtk_widget_show(window);
  Pump();
  auto send = [&](GdkEventType type, guint keyval) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free releases the event's window, so a reference is taken for it here.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = keyval;
    // A focus change event uses its own union member; FALSE means the focus was lost.
    if (type == GDK_FOCUS_CHANGE) event->focus_change.in = FALSE;
    gtk_widget_event(window, event);
    gdk_event_free(event);
  };
  EXPECT_FALSE(EscapeHeld(window));
  send(GDK_KEY_PRESS, GDK_KEY_Escape);
  EXPECT_TRUE(EscapeHeld(window));
  send(GDK_KEY_RELEASE, GDK_KEY_a);
  EXPECT_TRUE(EscapeHeld(window)) << "another key's release";
  send(GDK_KEY_RELEASE, GDK_KEY_Escape);
  EXPECT_FALSE(EscapeHeld(window));
  send(GDK_KEY_PRESS, GDK_KEY_Escape);
  send(GDK_FOCUS_CHANGE, 0);
  EXPECT_FALSE(EscapeHeld(window));
  gtk_widget_destroy(window);
}

TEST_F(GtkPiecesTest, OpenFileStartsAProgramInTheCurrentFolderWithItsParameters) {
  namespace fs = std::filesystem;
  const platform::testing::ScratchFolder scratch;
  const fs::path folder = scratch.path();
  fs::create_directories(folder / "bin");
  const fs::path program = folder / "bin" / "program";
  // The script writes its working folder and its arguments to a temporary file and then renames
  // it, so "started" appears only once complete.
  std::ofstream(program) << "#!/bin/sh\n{ pwd; echo \"$@\"; } > part && mv part started\n";
  chmod(program.c_str(), 0755);
  const fs::path before = fs::current_path();
  // OpenFile is given paths relative to the current folder, so the test moves into the scratch
  // folder and moves back before reading the results.
  fs::current_path(folder);
  EXPECT_EQ(OpenFile("bin/program", "", "one 'two three'"), Opened::kStartedProgram);
  EXPECT_EQ(OpenFile("bin/missing.pdf"), Opened::kNotFound);
  EXPECT_EQ(OpenFile("missing.pdf", (folder / "bin").string()), Opened::kNotFound);
  // Waits up to 200 rounds of 10 ms for the started program to write its file.
  for (int i = 0; i < 200 && !fs::exists(folder / "started"); ++i) Pump(10);
  fs::current_path(before);
  std::ifstream started(folder / "started");
  std::string current, arguments;
  std::getline(started, current);
  std::getline(started, arguments);
  EXPECT_EQ(fs::path(current), fs::canonical(folder));
  EXPECT_EQ(arguments, "one two three");
}

}  // namespace
}  // namespace kit::gtk
