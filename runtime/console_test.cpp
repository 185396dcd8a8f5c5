/*
 * Tests the console layer: ParseColor on colour texts, and a CapturedConsole put in place with
 * SetConsole that records rows, clears, the colour at each clear and key waits. Each screen test
 * puts the previous console back before it checks anything.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>

#include "runtime/testing/test_hook.h"

namespace rt {
namespace {

TEST(Console, ColorTexts) {
  // Letters in either order name the same colour (GB and BG both give cyan), spaces around each
  // part are skipped, + marks the foreground and * the background with its flag, and an empty
  // foreground gives white.
  const struct {
    const char* text;
    bool ok;
    ColorPair pair;
  } cases[] = {
      {"BG+/RB", true, {Color::kCyan, true, Color::kMagenta, false}},
      {"w/n", true, {Color::kWhite, false, Color::kBlack, false}},
      {" GR / B* ", true, {Color::kBrown, false, Color::kBlue, true}},
      {"GB/BR", true, {Color::kCyan, false, Color::kMagenta, false}},
      {"/R", true, {Color::kWhite, false, Color::kRed, false}},
      {"X/N", false, {}},
      {"W/NB+Q", false, {}},
  };
  for (const auto& c : cases) {
    ColorPair pair;
    EXPECT_EQ(ParseColor(c.text, &pair), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(pair, c.pair) << c.text;
    }
  }
}

TEST(Console, TraceDisplayPatternOnTheCapturedScreen) {
  CapturedConsole screen;
  Console* previous = SetConsole(&screen);
  // Written before the clear, so it must not appear among the rows.
  ConsoleWrite("old");
  ConsoleSetColor("BG+/RB");
  ConsoleClear();
  // Each line moves to a new row before its text, so the clear leaves the first row empty and the
  // final Write joins the last row.
  ConsoleWriteLine(" Creating New SERVER...");
  ConsoleWriteLine("");
  ConsoleWriteLine("");
  ConsoleWriteLine(" SERVER NAME                : Server1");
  ConsoleWrite("!");
  screen.FeedKey('q');
  ConsoleWaitKey();
  ConsoleWaitKey();  // no key queued: returns, counted
  SetConsole(previous);

  const std::vector<std::string> rows = {"", " Creating New SERVER...", "", "",
                                         " SERVER NAME                : Server1!"};
  EXPECT_EQ(screen.rows(), rows);
  EXPECT_EQ(screen.cleared_colors(), (ColorPair{Color::kCyan, true, Color::kMagenta, false}));
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.key_waits(), 2);
  EXPECT_EQ(screen.keys_taken(), "q");
}

TEST(Console, ABadColourRaisesAndKeepsTheColour) {
  CapturedConsole screen;
  Console* previous = SetConsole(&screen);
  RecordingHook hook;
  ConsoleSetColor("R/W");
  ConsoleSetColor("purple");
  SetConsole(previous);
  EXPECT_EQ(hook.errors().size(), 1u);
  EXPECT_EQ(screen.colors(), (ColorPair{Color::kRed, false, Color::kWhite, false}));
}

}  // namespace
}  // namespace rt
