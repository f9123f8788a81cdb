// Panels, buttons, the selection frame, the press animation and the menu labels.
#include <functional>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/runtime/run_program.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Framebuffer;
using screen_test::CountColour;

// Starts a headless backend, initialises graphics, runs body and returns the finished screen. The
// backend is local and is gone when Draw returns, so every check made on the result works on a
// copy.
Framebuffer Draw(const std::function<void(kit::HeadlessBackend&)>& body) {
  kit::HeadlessBackend backend;
  Framebuffer out;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    body(backend);
    // Taken inside the program, after body's last drawing call, while the graphics session is
    // still open.
    out = kit::Screen();
  });
  return out;
}

// The colour 8 ground lets the shadow's black pixels be counted; on an unpainted black screen
// those counts would prove nothing.
TEST(Widgets, PanelHasCyanInsideBlueBorderAndAShadowSetSevenIn) {
  Flowtrace f;
  const Framebuffer s = Draw([&](auto&) {
    kit::SetFillStyle(kit::SolidFill, 8);
    kit::Bar(0, 0, 639, 479);
    f.DrawPanel(100, 100, 200, 150);
  });
  EXPECT_EQ(s.At(150, 125), 3);
  // The border takes columns 100 and 200 and rows 100 and 150, which leaves 99 columns by 49 rows
  // of cyan.
  EXPECT_EQ(CountColour(s, 101, 101, 199, 149, 3), 99 * 49);
  for (auto [x, y] : {std::pair{100, 100}, std::pair{200, 100}, std::pair{200, 150}, std::pair{100, 150},
                      std::pair{150, 100}, std::pair{100, 125}}) {
    EXPECT_EQ(s.At(x, y), 1) << x << "," << y;
  }
  // The right strip is x 201..207 by y 107..157, including the bottom corner; the bottom strip
  // ends at x 200, so no shadow pixel is counted twice.
  EXPECT_EQ(CountColour(s, 201, 107, 207, 157, 0), 7 * 51);  // right shadow
  EXPECT_EQ(CountColour(s, 107, 151, 200, 157, 0), 94 * 7);  // bottom shadow
  EXPECT_EQ(CountColour(s, 201, 100, 207, 106, 0), 0);       // not beside the top corner
  EXPECT_EQ(CountColour(s, 100, 151, 106, 157, 0), 0);
  EXPECT_EQ(kit::GetColor(), 0);

  // With y2 only one below y1 the two horizontal border lines touch, so the inside would run from
  // row 101 up to row 100 and must be skipped, not filled backwards.
  const Framebuffer thin = Draw([&](auto&) { f.DrawPanel(100, 100, 200, 101); });
  EXPECT_EQ(CountColour(thin, 0, 0, 639, 479, 3), 0);  // no room for a cyan line
  EXPECT_EQ(thin.At(150, 101), 1);
  EXPECT_EQ(thin.At(203, 108), 0);
}

// The two colours go to the left and top edges first, then to the right and bottom ones: 7 before
// 8 looks raised, 8 before 7 pressed. With a width of 241 the right edge of a button at 350 is x
// 591.
TEST(Widgets, ButtonLooksRaisedOrPressedAndTheFrameIsDottedThenSolidAgain) {
  Flowtrace f;
  const Framebuffer s = Draw([&](auto&) {
    f.DrawMenuButton(350, 67, 7, 8, 241);
    f.DrawMenuButton(350, 96, 8, 7, 241);
    f.DrawMenuSelection(350, 67, 241, 1);
    kit::SetColor(14);
    kit::Line(0, 300, 100, 300);  // drawn after the frame: solid
  });
  EXPECT_EQ(s.At(350, 77), 7);
  EXPECT_EQ(s.At(450, 67), 7);
  EXPECT_EQ(s.At(591, 77), 8);
  EXPECT_EQ(s.At(450, 87), 8);
  EXPECT_EQ(s.At(350, 106), 8);
  EXPECT_EQ(s.At(591, 106), 7);
  // Dotted: two on, two off along each side of (352, 69)-(589, 85).
  EXPECT_EQ(s.At(352, 69), 1);
  EXPECT_EQ(s.At(353, 69), 1);
  EXPECT_EQ(s.At(354, 69), 0);
  // The side covers 17 rows, 69..85. Two on and two off from the top lights 69, 70, 73, 74, 77,
  // 78, 81, 82 and 85, which makes 9.
  EXPECT_EQ(CountColour(s, 352, 69, 352, 85, 1), 9);
  // The other sides get lower bounds only, so the test does not fix where in the pattern their
  // dots begin.
  EXPECT_GT(CountColour(s, 589, 69, 589, 85, 1), 6);
  EXPECT_GT(CountColour(s, 352, 85, 589, 85, 1), 100);
  // All 101 pixels from 0 to 100 must be lit; a dotted style left behind by the frame would leave
  // gaps.
  EXPECT_EQ(CountColour(s, 0, 300, 100, 300, 14), 101);
}

TEST(Widgets, PressShowsTheButtonDownFourTenthsThenUpAndReturnsAfterSixTenths) {
  Flowtrace f;
  screen_test::ScriptRun run = screen_test::RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        f.DrawMenuButton(350, 67, 7, 8, 241);
        f.AnimateButtonPress(350, 67, 8, 7, 241);
        // Gives the program an input wait after the animation, which is where the scripted shot is
        // taken.
        kit::ReadKey();
      },
      "wait 1\nshot down.png\n");
  // The shot after the wait comes once the program waits for input again: raised.
  EXPECT_EQ(run.Shot("down.png").At(350, 77), 7);
  EXPECT_EQ(run.Shot("down.png").At(591, 77), 8);
  // The lower bound proves that the animation really waits out its 600 ms; the upper one allows
  // less than 20 ms on top for the scripted wait.
  EXPECT_GE(run.result.endMs, 600u);
  EXPECT_LT(run.result.endMs, 620u);
}

// All three colours passed are grey, so a check label in colour 1 can only come from the flags.
// The label turns blue only when both are set; either one alone leaves it grey.
TEST(Widgets, CheckLabelFollowsBothFlagsAndGreyingSparesIt) {
  struct Case {
    bool answer, table;
    int colour;
  } cases[] = {{false, false, 8}, {true, false, 8}, {false, true, 8}, {true, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.answer << c.table);
    Flowtrace f;
    f.AnswerEntered = c.answer;
    f.TableVisited = c.table;
    const Framebuffer s = Draw([&](auto&) {
      f.DrawMenuLabels(8, 8, 8);
      kit::OutTextXY(600, 10, kit::Text("X"));  // in the leave label's colour, centred
    });
    EXPECT_EQ(f.CheckLabelColour, c.colour);
    EXPECT_GT(CountColour(s, 436, 160, 520, 167, c.colour), 15);
    // Looks for the colour the label must not have: 8 when it should be blue, 1 when it should be
    // grey.
    EXPECT_EQ(CountColour(s, 436, 160, 520, 167, c.colour == 1 ? 8 : 1), 0);
    // The X covers the 8x8 square around (600, 10) only if DrawMenuLabels left centred text and
    // colour 8 behind.
    EXPECT_GT(CountColour(s, 596, 6, 603, 13, 8), 0);
  }
  // Normal colours: red outer items, blue inner ones, yellow help.
  Flowtrace f;
  const Framebuffer s = Draw([&](auto&) { f.DrawMenuLabels(4, 14, 1); });
  EXPECT_GT(CountColour(s, 401, 74, 540, 81, 4), 30);
  EXPECT_GT(CountColour(s, 485, 78, 492, 80, 4), 3);  // the dash overlay of item 1
  EXPECT_GT(CountColour(s, 402, 103, 540, 110, 1), 30);
  EXPECT_GT(CountColour(s, 416, 131, 540, 138, 1), 30);
  EXPECT_GT(CountColour(s, 448, 189, 500, 196, 14), 15);
  EXPECT_GT(CountColour(s, 392, 218, 560, 225, 4), 30);
}

TEST(Widgets, TracePanelResetBlanksTheTableAndEditorColoursRecolourIt) {
  Flowtrace f;
  const Framebuffer s = Draw([&](auto&) {
    f.DrawPanel(330, 277, 610, 457);
    kit::SetColor(0);
    // Black text inside row 1, column 1. If the reset left a pixel of it, the count of colour 7
    // below would fall short of 79 * 23.
    kit::OutTextXY(470, 336, kit::Text("12"));  // old contents of a cell
    f.ResetTracePanel();
    EXPECT_EQ(kit::GetColor(), 7);
  });
  EXPECT_EQ(CountColour(s, 431, 325, 509, 347, 7), 79 * 23);
  // Grid lines are 24 pixels apart downwards and 80 across. The vertical ones are probed at y 410,
  // between the lines at 396 and 420, so a horizontal line cannot pass for them.
  for (int y : {300, 324, 348, 372, 396, 420}) EXPECT_EQ(s.At(470, y), 8);
  for (int x : {350, 430, 510, 590}) EXPECT_EQ(s.At(x, 410), 8);
  EXPECT_GT(CountColour(s, 355, 286, 500, 293, 8), 30);  // caption
  EXPECT_GT(CountColour(s, 383, 329, 391, 337, 8), 3);   // row number 1
  // Two raised buttons, x 350..466 and 475..591, each light on its left edge and dark on its
  // right.
  EXPECT_EQ(s.At(350, 438), 7);
  EXPECT_EQ(s.At(466, 438), 8);
  EXPECT_EQ(s.At(475, 438), 7);
  EXPECT_EQ(s.At(591, 438), 8);

  // A fresh screen with no panel under it, so the coloured pixels counted below come from this one
  // call.
  const Framebuffer editing = Draw([&](auto&) { f.DrawTracePanel(0, 1, 5, 8, 8, 8); });
  EXPECT_EQ(editing.At(470, 324), 0);
  EXPECT_GT(CountColour(editing, 355, 286, 500, 293, 1), 30);
  EXPECT_GT(CountColour(editing, 363, 304, 590, 321, 5), 60);
  EXPECT_GT(CountColour(editing, 413, 434, 460, 441, 1), 20);  // "(BkSp)"
  EXPECT_EQ(CountColour(editing, 380, 67, 590, 232, 4), 0);    // menu greyed
}

}  // namespace
