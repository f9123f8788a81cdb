#include "kit/backends/program_clock.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::ProgramClock;

// Each speed and the pause: 400 ms of real time, the real time that 100 ms of the program's take
// from there, and the wait that makes up for 10 ms of the program's own work, which is slowed too.
TEST(ProgramClock, RealTimeGivenAndProgramTimeSeen) {
  struct Row {
    const char* state;
    std::function<void(ProgramClock&, uint64_t)> set;
    uint64_t programIn400, realFor100, afterWork;
  };
  const Row rows[] = {
      {"×¼",
       [](ProgramClock& c, uint64_t r) {
         c.Slower(r);
         c.Slower(r);
       },
       100, 400, 30},
      {"×½", [](ProgramClock& c, uint64_t r) { c.Slower(r); }, 200, 200, 10},
      {"", [](ProgramClock&, uint64_t) {}, 400, 100, 0},
      {"×2", [](ProgramClock& c, uint64_t r) { c.Faster(r); }, 800, 50, 0},
      {"пауза", [](ProgramClock& c, uint64_t r) { c.TogglePause(r); }, 0, ProgramClock::kForever, 0},
  };
  for (const Row& row : rows) {
    ProgramClock clock(5000);
    const uint64_t before = clock.Now(6000);  // a second of normal time first
    row.set(clock, 6000);
    EXPECT_EQ(before, 1000u) << row.state;
    EXPECT_EQ(clock.Now(6000), before) << row.state << ": a change moves no time";
    EXPECT_EQ(clock.Now(6400) - before, row.programIn400) << row.state;
    EXPECT_EQ(clock.RealWait(before + 100, 6000), row.realFor100) << row.state;
    EXPECT_EQ(clock.RealWait(before, 6000), 0u) << row.state;
    EXPECT_EQ(clock.Label(), row.state);
    clock.Returned(6400);
    const uint64_t workEnd = clock.WorkEnd(6410);
    EXPECT_EQ(workEnd == clock.Now(6410) ? 0 : clock.RealWait(workEnd, 6410), row.afterWork) << row.state;
  }
}

// A teacher's lesson: slower, a pause, on again, and beyond the ends of the speeds; every change
// goes on from the program time reached, and a fraction of a millisecond is never counted early.
TEST(ProgramClock, ChangesGoOnFromTheTimeReached) {
  ProgramClock clock(0);
  clock.Slower(1000);
  clock.Slower(1000);
  clock.Slower(1000);  // a quarter is the slowest
  EXPECT_EQ(clock.Quarters(), 1u);
  EXPECT_EQ(clock.Now(1003), 1000u);
  EXPECT_EQ(clock.Now(1004), 1001u);
  EXPECT_EQ(clock.RealWait(1001, 1001), 3u);
  clock.Returned(1004);
  EXPECT_EQ(clock.RealWait(clock.WorkEnd(11004), 11004), 0u) << "long work is not stretched";
  clock.TogglePause(1400);
  EXPECT_EQ(clock.Notice(), "пауза");
  EXPECT_EQ(clock.Now(9000), 1100u);
  clock.TogglePause(9000);
  EXPECT_EQ(clock.Notice(), "в 4 раза медленнее");
  for (int i = 0; i < 5; ++i) clock.Faster(9400);  // twice is the fastest
  EXPECT_EQ(clock.Notice(), "в 2 раза быстрее");
  EXPECT_EQ(clock.Now(9400), 1200u);
  EXPECT_EQ(clock.Now(9500), 1400u);
  clock.Slower(9500);
  EXPECT_EQ(clock.Notice(), "обычная скорость");
  EXPECT_EQ(clock.Label(), "");
  clock.Slower(9500);
  clock.TogglePause(9500);
  clock.Restart(9600);  // the next start: normal speed, running, no time lost or gained
  EXPECT_FALSE(clock.Paused());
  EXPECT_EQ(clock.Now(9700), 1500u);
}

// A step runs the clock at the speed set until the program next begins a delay or asks for input;
// a stop point while running changes nothing, and a step while running pauses.
TEST(ProgramClock, AStepRunsToTheNextStopPoint) {
  ProgramClock clock(0);
  clock.StopPoint(10);
  EXPECT_FALSE(clock.Paused());
  clock.Slower(100);
  clock.Step(100);
  EXPECT_TRUE(clock.Stopped());
  EXPECT_EQ(clock.Now(500), 100u);
  clock.Step(500);
  EXPECT_FALSE(clock.Stopped());
  EXPECT_TRUE(clock.Paused());
  EXPECT_EQ(clock.Label(), "пауза");
  EXPECT_EQ(clock.RealWait(120, 500), 40u);
  EXPECT_EQ(clock.Now(540), 120u);
  clock.StopPoint(560);
  EXPECT_TRUE(clock.Stopped());
  EXPECT_EQ(clock.Now(2000), 130u);
  clock.TogglePause(2000);
  EXPECT_FALSE(clock.Paused());
  EXPECT_EQ(clock.Now(2020), 140u);
}

// A step in which no delay has ended yet ends at a drawing (a run drawn with no delay goes one
// drawing at a time); once a delay has ended in it, drawings go on to the next stop point.
TEST(ProgramClock, AStepWithNoDelayEndsAtADrawing) {
  ProgramClock clock(0);
  EXPECT_FALSE(clock.StepsByDrawing()) << "running";
  clock.TogglePause(10);
  EXPECT_FALSE(clock.StepsByDrawing()) << "paused";
  clock.Step(20);
  EXPECT_TRUE(clock.StepsByDrawing());
  clock.DrawingStop(30);
  EXPECT_TRUE(clock.Stopped());
  EXPECT_EQ(clock.Now(100), 20u) << "the step ran from 20 to 30";
  clock.Step(100);
  clock.DelayEnded();
  EXPECT_FALSE(clock.StepsByDrawing());
  clock.DrawingStop(110);
  EXPECT_FALSE(clock.Stopped()) << "a drawing after a delay ended in the step";
  clock.StopPoint(120);
  EXPECT_TRUE(clock.Stopped());
  clock.Step(200);
  EXPECT_TRUE(clock.StepsByDrawing()) << "each step starts afresh";
}

}  // namespace
