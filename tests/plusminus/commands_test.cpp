#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "programs/plusminus/executor.h"
#include "tests/plusminus/scripts.h"

namespace {

using plusminus::Executor;
using plusminus_test::Click;
using plusminus_test::Commands;
using plusminus_test::kRun;
using plusminus_test::RunOn;
using screen_test::CountColour;
using screen_test::CountDifferences;

TEST(CommandTest, EachCommandPutsItsMarkerInTheNextColumn) {
  Executor e;
  const auto run = RunOn(e, "shot s.png\n" + Commands("+-") + "shot m.png\n");
  const auto& f = run.Shot("m.png");
  EXPECT_EQ(f.At(290, 354), 4);                         // red disc of "+3" at 290
  EXPECT_EQ(f.At(330, 354), 3);                         // cyan disc of "-2" at 330
  EXPECT_GT(CountColour(f, 282, 358, 297, 365, 0), 8);  // its text in black
  EXPECT_GT(CountColour(f, 322, 358, 337, 365, 0), 4);
  EXPECT_EQ(CountDifferences(run.Shot("s.png"), f, 350, 349, 469, 373), 0);
  // The flashed rings end black again.
  EXPECT_EQ(CountDifferences(run.Shot("s.png"), f, 320, 80, 390, 116), 0);
  EXPECT_EQ(e.StepCount, 2);
  EXPECT_EQ(e.NextMarkerX, 330);
  EXPECT_EQ(e.ProgramSteps[1], 3);
  EXPECT_EQ(e.ProgramSteps[2], -2);
  EXPECT_EQ(e.ProgramSteps[3], 0);
}

TEST(CommandTest, SixthClickChangesNothing) {
  Executor e;
  const auto run = RunOn(e, Commands("+-+-+") + "shot a.png\n" + Commands("+-") + "shot b.png\n");
  EXPECT_EQ(CountDifferences(run.Shot("a.png"), run.Shot("b.png")), 0);
  EXPECT_EQ(e.StepCount, 5);
  EXPECT_EQ(e.NextMarkerX, 450);
  EXPECT_EQ(e.ProgramSteps[5], 3);
}

TEST(CommandTest, AfterARunCommandsDoNothingUntilClear) {
  Executor e;
  const auto run = RunOn(e, Commands("+") + kRun + "shot a.png\n" + Commands("+-") + "shot b.png\n");
  EXPECT_EQ(CountDifferences(run.Shot("a.png"), run.Shot("b.png")), 0);
  EXPECT_EQ(e.StepCount, 7);
  EXPECT_EQ(e.ProgramSteps[2], 0);
}

// The first command starts at once and holds the button until the clock reaches second 2, so a
// button still held then gives a second command, and one let go just before does not.
struct Hold {
  int ms;
  int commands;
};

void PrintTo(const Hold& p, std::ostream* os) { *os << p.ms << " ms -> " << p.commands; }

class HeldButton : public testing::TestWithParam<Hold> {};

TEST_P(HeldButton, AddsTheNextCommandOnlyAfterTheSecondChanges) {
  Executor e;
  RunOn(e, "mouse 338 98\ndown\nwait " + std::to_string(GetParam().ms) + "\nup\n");
  EXPECT_EQ(e.StepCount, GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldButton,
                         testing::Values(Hold{900, 1}, Hold{1500, 1}, Hold{1950, 1}, Hold{2010, 2}, Hold{4010, 3}));

// Bounds are inclusive; a pixel outside gives nothing.
struct Spot {
  int x, y;
  uint16_t steps;  // StepCount after the click
};

void PrintTo(const Spot& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ") -> " << p.steps; }

class HotAreaBounds : public testing::TestWithParam<Spot> {};

TEST_P(HotAreaBounds, ClickActsOnlyInsideTheArea) {
  Executor e;
  RunOn(e, Click(GetParam().x, GetParam().y));
  EXPECT_EQ(e.StepCount, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Edges, HotAreaBounds,
                         testing::Values(Spot{326, 86, 1}, Spot{350, 110, 1}, Spot{325, 98, 0}, Spot{338, 111, 0},
                                         Spot{358, 86, 1}, Spot{382, 110, 1}, Spot{354, 98, 0}, Spot{383, 98, 0},
                                         Spot{220, 408, 7}, Spot{290, 433, 7}, Spot{219, 420, 0}, Spot{255, 434, 0}));

// The bottom buttons' edges, clicked after a run: Help shows its panel, Clear empties the
// program, Exit ends; a pixel outside each does none of these.
enum class Outcome { Nothing, Help, Clear, Exit };

struct BarSpot {
  int x, y;
  Outcome outcome;
};

void PrintTo(const BarSpot& p, std::ostream* os) {
  *os << "(" << p.x << "," << p.y << ") -> " << static_cast<int>(p.outcome);
}

class BarButtonBounds : public testing::TestWithParam<BarSpot> {};

TEST_P(BarButtonBounds, ClickActsOnlyInsideTheButton) {
  Executor e;
  const BarSpot p = GetParam();
  const auto run = RunOn(e, Commands("+") + kRun + Click(p.x, p.y) + "shot c.png\n");
  EXPECT_EQ(run.result.programEnded, p.outcome == Outcome::Exit);
  EXPECT_EQ(e.StepCount, p.outcome == Outcome::Clear ? 0 : 7);
  if (p.outcome != Outcome::Exit) {
    EXPECT_EQ(run.Shot("c.png").At(120, 70) == 14, p.outcome == Outcome::Help);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, BarButtonBounds,
                         testing::Values(BarSpot{90, 408, Outcome::Help}, BarSpot{160, 433, Outcome::Help},
                                         BarSpot{89, 420, Outcome::Nothing}, BarSpot{125, 434, Outcome::Nothing},
                                         BarSpot{350, 408, Outcome::Clear}, BarSpot{420, 433, Outcome::Clear},
                                         BarSpot{421, 420, Outcome::Nothing}, BarSpot{385, 407, Outcome::Nothing},
                                         BarSpot{477, 408, Outcome::Exit}, BarSpot{476, 420, Outcome::Nothing},
                                         BarSpot{548, 420, Outcome::Nothing}));

TEST(ExitTest, PressesTheButtonAndEndsWithCodeZero) {
  Executor e;
  const auto run = RunOn(e, Commands("+") + Click(547, 433) + Commands("+"));
  EXPECT_TRUE(run.result.programEnded);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(e.StepCount, 1);
  // The frame is raised again at the end.
  EXPECT_EQ(run.result.screen.At(477, 408), 15);
  EXPECT_EQ(run.result.screen.At(547, 433), 8);
}

}  // namespace
