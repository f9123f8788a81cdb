#include <string_view>

#include <gtest/gtest.h>

#include "programs/plusminus/executor.h"
#include "tests/plusminus/scripts.h"

namespace {

using plusminus::Executor;
using plusminus_test::RunOn;
using screen_test::CountColour;

struct Pixel {
  int x, y, colour;
};

// Points whose colour the drawing order decides: each fill must stay inside its own outline.
constexpr Pixel kStartPixels[] = {
    {0, 0, 1},     {1, 0, 0},     {4, 2, 1},     {4, 4, 0},      // wide blue dots
    {200, 150, 8}, {60, 294, 8},  {195, 165, 0}, {115, 295, 0},  // table and floor lines
    {260, 75, 5},  {260, 90, 5},  {260, 120, 5}, {385, 215, 5},  // machine in magenta
    {250, 150, 2}, {320, 119, 2}, {320, 215, 2}, {320, 121, 2},  // outline and vessel wall
    {320, 168, 8}, {322, 168, 0}, {370, 88, 3},  {338, 88, 4},   // empty vessel, buttons
    {370, 86, 0},  {170, 322, 2}, {171, 323, 0}, {270, 360, 2},  // program table
    {45, 398, 7},  {590, 442, 7}, {90, 408, 15}, {160, 408, 8},  // bar and a raised frame
    {90, 432, 15}, {547, 433, 8},
};

// The command buttons' labels in the built-in font, with their cells' top left; around them, one
// pixel each way, nothing of their colour.
struct PlainText {
  int x, y;
  const char* text;
  int colour;
};
constexpr PlainText kStartTexts[] = {
    {329, 95, "+3", 0},
    {361, 95, "-2", 0},
};

TEST(StartScreenTest, DrawsEveryAreaInItsColour) {
  Executor e;
  const auto run = RunOn(e, "shot s.png\n");
  const auto& f = run.Shot("s.png");
  for (const Pixel& p : kStartPixels) {
    EXPECT_EQ(f.At(p.x, p.y), p.colour) << "at (" << p.x << "," << p.y << ")";
  }
  EXPECT_GT(CountColour(f, 160, 20, 480, 27, 4), 100);  // title
  for (int x : {103, 232, 358, 492}) {                  // button labels
    EXPECT_GT(CountColour(f, x, 417, x + 40, 424, 1), 20) << x;
  }
  EXPECT_GT(CountColour(f, 286, 332, 460, 339, 3), 20);  // step numbers
  for (const PlainText& t : kStartTexts) {
    const int width = 8 * static_cast<int>(std::string_view(t.text).size());
    int differ = 0;
    for (int y = t.y - 1; y <= t.y + 8; ++y) {
      for (int x = t.x - 1; x <= t.x + width; ++x) {
        differ += (f.At(x, y) == t.colour) != screen_test::TextInk(t.text, t.x, t.y, x, y);
      }
    }
    EXPECT_EQ(differ, 0) << "\"" << t.text << "\" at " << t.x << "," << t.y;
  }
  EXPECT_GT(CountColour(f, 193, 332, 265, 364, 3), 40);  // row labels
  EXPECT_EQ(e.NextMarkerX, 250);
  EXPECT_EQ(e.StepCount, 0);
  EXPECT_FALSE(run.result.programEnded);
}

TEST(NoMouseTest, SaysSoAndEndsOnAKey) {
  Executor e;
  const auto waiting = RunOn(e, "shot m.png\n", {.mouse = false});
  EXPECT_FALSE(waiting.result.programEnded);
  const auto& f = waiting.Shot("m.png");
  EXPECT_EQ(f.At(180, 190), 14);
  EXPECT_GT(CountColour(f, 200, 205, 440, 250, 14), 300);

  Executor keyed;
  const auto ended = RunOn(keyed, "key Space\n", {.mouse = false});
  EXPECT_TRUE(ended.result.programEnded);
  EXPECT_EQ(ended.result.status, 0);
}

}  // namespace
