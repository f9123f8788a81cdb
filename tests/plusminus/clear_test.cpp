#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "programs/plusminus/executor.h"
#include "tests/plusminus/scripts.h"

namespace {

using plusminus::Executor;
using plusminus_test::Commands;
using plusminus_test::kClear;
using plusminus_test::kRun;
using plusminus_test::RunOn;
using screen_test::CountColour;
using screen_test::CountDifferences;

bool InBody(int x, int y) { return x >= 250 && x <= 390 && y >= 70 && y <= 220; }

bool BlackNear(const kit::Framebuffer& f, int x, int y) {
  return f.At(x - 1, y) == 0 || f.At(x, y) == 0 || f.At(x + 1, y) == 0;
}

// The floor in the box is back: only the table's grey and black lines, every line pixel of the
// start with a line pixel at most one pixel from it and no line pixel anywhere else (a line
// redrawn in pieces may step a pixel early or late).
void ExpectFloorRestored(const kit::Framebuffer& start, const kit::Framebuffer& cleared, int x1, int y1, int x2,
                         int y2) {
  int foreign = 0, misplaced = 0, lost = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (InBody(x, y)) continue;
      const int c = cleared.At(x, y);
      if (c != 0 && c != 8) ++foreign;
      if (c != start.At(x, y) && !(BlackNear(start, x, y) && BlackNear(cleared, x, y))) {
        ++misplaced;
      }
      if (start.At(x, y) == 0 && !BlackNear(cleared, x, y)) ++lost;
    }
  }
  EXPECT_EQ(foreign, 0);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(lost, 0);
}

TEST(ClearTest, AfterOverflowRemovesThePoolAndRedrawsTheFloor) {
  Executor e;
  const auto run = RunOn(e, "shot s.png\n" + Commands("+++++") + kRun + kClear + "shot c.png\n");
  const auto& start = run.Shot("s.png");
  const auto& f = run.Shot("c.png");
  EXPECT_FALSE(e.OverflowShown);
  EXPECT_EQ(plusminus_test::BlueOnTable(f), 0);
  // The lines are redrawn from y 222 down; the row right under the body keeps the pool's grey.
  ExpectFloorRestored(start, f, 190, 190, 450, 220);
  ExpectFloorRestored(start, f, 190, 222, 450, 270);
  // The machine and its empty vessel are as they were.
  EXPECT_EQ(CountDifferences(start, f, 250, 70, 390, 220), 0);
  EXPECT_EQ(CountColour(f, 250, 220, 390, 220, 2), 141);
}

class ClearAfterPlate : public testing::TestWithParam<const char*> {};

TEST_P(ClearAfterPlate, RemovesThePlate) {
  Executor e;
  const auto run = RunOn(e, "shot s.png\n" + Commands(GetParam()) + kRun + kClear + "shot c.png\n");
  const auto& start = run.Shot("s.png");
  const auto& f = run.Shot("c.png");
  EXPECT_EQ(CountColour(f, 230, 244, 413, 262, 7), 0);
  ExpectFloorRestored(start, f, 225, 221, 420, 270);
  EXPECT_EQ(CountDifferences(start, f, 250, 70, 390, 220), 0);
}

INSTANTIATE_TEST_SUITE_P(EachPlate, ClearAfterPlate, testing::Values("", "+", "++++-"));

TEST(ClearTest, EmptiesTheProgramSoCommandsStartAgainInColumnOne) {
  Executor e;
  const auto run =
      RunOn(e, "shot s.png\n" + Commands("+-+") + kRun + kClear + "shot c.png\n" + Commands("-") + "shot d.png\n");
  EXPECT_EQ(CountDifferences(run.Shot("s.png"), run.Shot("c.png"), 170, 322, 470, 374), 0);
  EXPECT_EQ(run.Shot("d.png").At(290, 354), 3);  // the new "-2" in the first column
  EXPECT_EQ(e.StepCount, 1);
  EXPECT_EQ(e.NextMarkerX, 290);
  EXPECT_EQ(e.Total, 0);
  EXPECT_EQ(e.ProgramSteps[1], -2);
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(e.ProgramSteps[static_cast<size_t>(i)], 0);
}

}  // namespace
