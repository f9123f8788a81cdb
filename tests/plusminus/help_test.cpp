#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "programs/plusminus/executor.h"
#include "tests/plusminus/scripts.h"

namespace {

using plusminus::Executor;
using plusminus_test::Click;
using plusminus_test::Commands;
using plusminus_test::kHelp;
using plusminus_test::kRun;
using plusminus_test::RunOn;
using screen_test::CountColour;
using screen_test::CountDifferences;

TEST(HelpTest, PanelShowsItsTextAndAClickRestoresTheScreen) {
  Executor e;
  const auto run =
      RunOn(e, Commands("+-") + kRun + "shot a.png\n" + kHelp + "shot h.png\n" + Click(300, 200) + "shot b.png\n");
  const auto& h = run.Shot("h.png");
  EXPECT_EQ(CountColour(h, 120, 70, 520, 70, 14), 401);
  EXPECT_EQ(CountColour(h, 120, 380, 520, 380, 14), 401);
  EXPECT_GT(CountColour(h, 295, 86, 343, 93, 3), 10);     // heading
  EXPECT_GT(CountColour(h, 140, 101, 500, 178, 2), 500);  // first body
  EXPECT_GT(CountColour(h, 235, 196, 411, 203, 3), 40);   // second heading
  EXPECT_GT(CountColour(h, 140, 210, 500, 328, 2), 800);  // second body
  EXPECT_GT(CountColour(h, 300, 336, 340, 344, 3), 6);    // "* * *" centred on (320,340)
  EXPECT_EQ(CountColour(h, 121, 71, 519, 379, 0), 0);     // nothing of the machine shows through
  EXPECT_EQ(CountDifferences(run.Shot("a.png"), run.Shot("b.png")), 0)
      << screen_test::DescribeDifferences(run.Shot("a.png"), run.Shot("b.png"));
  EXPECT_TRUE(e.HelpImage.empty());
  EXPECT_EQ(e.StepCount, 7);
}

// The two bodies in green keep to their rows; each row of either body holds text.
TEST(HelpTest, BodyLinesSitOnTheirRows) {
  Executor e;
  const auto run = RunOn(e, kHelp + "shot h.png\n");
  const auto& h = run.Shot("h.png");
  const int rows[] = {101, 111, 121, 131, 141, 151, 161, 171, 210, 221, 232, 245, 256, 271, 281, 296, 306, 321};
  bool inRow[480] = {};
  for (int top : rows) {
    EXPECT_GT(CountColour(h, 121, top, 519, top + 7, 2), 20) << "row " << top;
    for (int y = top; y <= top + 7; ++y) inRow[y] = true;
  }
  for (int y = 71; y <= 379; ++y) {
    if (!inRow[y]) {
      EXPECT_EQ(CountColour(h, 121, y, 519, y, 2), 0) << "y " << y;
    }
  }
}

// Plain characters inside the help sit in their cells under the centred justification, and the
// justification is back to left/top afterwards: the "10" of a later success run hangs at (313,164).
TEST(HelpTest, LeavesTextJustificationAsItWas) {
  Executor before, after;
  const auto plain = RunOn(before, Commands("++++-") + kRun + "shot t.png\n");
  const auto helped = RunOn(after, kHelp + Click(300, 200) + Commands("++++-") + kRun + "shot t.png\n");
  EXPECT_EQ(CountDifferences(plain.Shot("t.png"), helped.Shot("t.png")), 0);
}

// The click that closes the panel is held on a command button that the panel covers, or on a
// bottom button, for a while: it must act on neither.
struct Closing {
  int x, y, holdMs;
};

void PrintTo(const Closing& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ") held " << p.holdMs << " ms"; }

class ClosingClick : public testing::TestWithParam<Closing> {};

TEST_P(ClosingClick, DoesNothingElse) {
  Executor e;
  const Closing c = GetParam();
  const auto run = RunOn(e, "shot s.png\n" + kHelp + "mouse " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                "\ndown\nwait " + std::to_string(c.holdMs) + "\nup\nshot c.png\n");
  EXPECT_FALSE(run.result.programEnded);
  EXPECT_EQ(e.StepCount, 0);
  EXPECT_EQ(CountDifferences(run.Shot("s.png"), run.Shot("c.png")), 0)
      << screen_test::DescribeDifferences(run.Shot("s.png"), run.Shot("c.png"));
}

INSTANTIATE_TEST_SUITE_P(HeldOrNot, ClosingClick,
                         testing::Values(Closing{338, 98, 0}, Closing{338, 98, 700}, Closing{255, 420, 700},
                                         Closing{510, 420, 700}, Closing{385, 420, 700}));

// A press on Help that is still held when the panel is up does not close it at once.
TEST(HelpTest, HeldHelpClickKeepsThePanelOpen) {
  Executor e;
  const auto run = RunOn(e, "mouse 125 420\ndown\nwait 900\nup\nshot h.png\n");
  EXPECT_EQ(CountColour(run.Shot("h.png"), 120, 70, 520, 70, 14), 401);
}

TEST(HelpTest, AClickAtAZeroCoordinateDoesNotClose) {
  Executor e;
  const auto run = RunOn(e, kHelp + Click(0, 200) + Click(300, 0) + "shot h.png\n");
  EXPECT_EQ(CountColour(run.Shot("h.png"), 120, 70, 520, 70, 14), 401);
}

}  // namespace
