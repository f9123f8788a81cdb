#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "kit/graphics/graphics.h"
#include "programs/plusminus/executor.h"
#include "programs/plusminus/texts.h"
#include "tests/plusminus/scripts.h"

namespace {

using plusminus::Executor;
using plusminus::LevelTable;
using plusminus_test::BlueOnTable;
using plusminus_test::CountInVessel;
using plusminus_test::InVessel;
using plusminus_test::kRun;
using plusminus_test::RunOn;
using screen_test::CountColour;

constexpr int kBlue = 1, kGreen = 2, kRed = 4, kLightGrey = 7, kDarkGrey = 8;

// The message plate below the machine: light grey over rows 244..259 from x 230 to 413, with a
// black band of three rows under it from x 233 to 410, and the table's colour right around it.
void ExpectMessagePlate(const kit::Framebuffer& f) {
  for (int y = 242; y <= 264; ++y) {
    const int left = y < 244 || y > 262 ? kDarkGrey : y <= 259 ? kLightGrey : 0;
    const int right = y >= 244 && y <= 259 ? kLightGrey : kDarkGrey;
    EXPECT_EQ(f.At(235, y), left) << "y " << y;
    EXPECT_EQ(f.At(412, y), right) << "y " << y;
  }
  EXPECT_EQ(f.At(229, 250), kDarkGrey);
  EXPECT_EQ(f.At(414, 250), kDarkGrey);
}

// The message's own pixels on the plate: just those of its words drawn at (x, y), in the colour.
void ExpectMessageAt(const kit::Framebuffer& f, const plusminus::Words& message, int x, int y, int colour) {
  const auto alone = screen_test::RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        plusminus::DrawWords({static_cast<int16_t>(x), static_cast<int16_t>(y), message.utf8}, colour);
      },
      "");
  int differ = 0;
  for (int py = 244; py <= 262; ++py) {
    for (int px = 230; px <= 413; ++px) {
      differ += (f.At(px, py) == colour) != (alone.result.screen.At(px, py) == colour);
    }
  }
  EXPECT_EQ(differ, 0) << message.utf8 << " at " << x << "," << y;
}

class SuccessOrder : public testing::TestWithParam<const char*> {};

TEST_P(SuccessOrder, FillsTheVesselAndShowsTenInRed) {
  Executor e;
  const auto run = RunOn(e, plusminus_test::Commands(GetParam()) + kRun + "shot s.png\n");
  const auto& f = run.Shot("s.png");
  EXPECT_EQ(e.Total, 10);
  EXPECT_EQ(e.StepCount, 7);
  // Solid blue but for the red "10" at (313,164).
  int wrong = 0;
  for (int y = 121; y <= 213; ++y) {
    for (int x = 274; x <= 366; ++x) {
      if (!InVessel(x, y)) continue;
      const bool inText = x >= 313 && x <= 328 && y >= 164 && y <= 171;
      const int c = f.At(x, y);
      if (c != kBlue && c != kGreen && !(inText && c == kRed)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(CountColour(f, 313, 164, 328, 171, kRed), 8);
  // The plate with the message in blue on it.
  ExpectMessagePlate(f);
  ExpectMessageAt(f, plusminus::kSuccessMessage, 239, 248, kBlue);
  EXPECT_GT(CountColour(f, 239, 248, 413, 255, kBlue), 20);
  EXPECT_EQ(BlueOnTable(f), CountColour(f, 239, 248, 413, 255, kBlue));
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, SuccessOrder, testing::Values("++++-", "-++++", "++-++"));

TEST(RunTest, FiveTimesThreeOverflowsIntoABluePoolWithoutOutline) {
  Executor e;
  const auto run = RunOn(e, plusminus_test::Commands("+++++") + kRun + "shot o.png\n");
  const auto& f = run.Shot("o.png");
  EXPECT_EQ(e.Total, 15);
  EXPECT_TRUE(e.OverflowShown);
  EXPECT_EQ(f.At(325, 250), kBlue);
  EXPECT_EQ(f.At(205, 214), kBlue);  // the pool's left lobe
  EXPECT_EQ(f.At(435, 214), kBlue);  // and its right one
  // No arc is left in green below and beside the machine, and no plate is shown.
  EXPECT_EQ(CountColour(f, 190, 221, 450, 280, kGreen), 0);
  EXPECT_EQ(CountColour(f, 190, 190, 249, 220, kGreen), 0);
  EXPECT_EQ(CountColour(f, 391, 190, 450, 220, kGreen), 0);
  EXPECT_EQ(CountColour(f, 230, 244, 413, 259, kLightGrey), 0);
  EXPECT_EQ(CountInVessel(f, 121, 213, kBlue, 1), CountInVessel(f, 121, 213, -1, 1));
  // The pool stays on the floor: the table's far corners and front edge keep their grey.
  EXPECT_EQ(f.At(60, 285), kDarkGrey);
  EXPECT_EQ(f.At(580, 285), kDarkGrey);
  EXPECT_EQ(f.At(320, 294), kDarkGrey);
}

TEST(RunTest, EmptyProgramShowsTheMessageForZero) {
  Executor e;
  const auto run = RunOn(e, kRun + "shot z.png\n");
  const auto& f = run.Shot("z.png");
  EXPECT_EQ(e.Total, 0);
  EXPECT_EQ(e.TotalText, kit::Text("0"));
  ExpectMessagePlate(f);
  ExpectMessageAt(f, plusminus::kEmptyMessage, 288, 249, kRed);
  EXPECT_GT(CountColour(f, 288, 249, 413, 256, kRed), 20);
  EXPECT_EQ(CountColour(f, 230, 244, 287, 259, kRed), 0);
  EXPECT_EQ(CountInVessel(f, 121, 213, kBlue), 0);
}

TEST(RunTest, NegativeTotalShowsTheSameMessage) {
  Executor e;
  const auto negative = RunOn(e, plusminus_test::Commands("--+") + kRun + "shot n.png\n");
  Executor empty;
  const auto zero = RunOn(empty, kRun + "shot z.png\n");
  EXPECT_EQ(e.Total, -1);
  EXPECT_EQ(screen_test::CountDifferences(negative.Shot("n.png"), zero.Shot("z.png"), 0, 0, 639, 300), 0);
}

// Every chord must close the vessel off on both sides: the blue stays below it, the surface is
// the chord from its left end to its right end and no further, and all of the vessel below it
// is blue but for the total written under the surface.
// The surface for each total 1..9 as the learner must see it: from x-left to x-right at y.
constexpr plusminus::Level kSurfaces[] = {{289, 350, 200}, {281, 358, 190}, {277, 363, 180},
                                          {276, 364, 175}, {275, 365, 168}, {276, 364, 159},
                                          {278, 362, 152}, {281, 359, 145}, {291, 349, 133}};

void ExpectLevel(const kit::Framebuffer& f, int total) {
  const auto& level = kSurfaces[total - 1];
  SCOPED_TRACE("total " + std::to_string(total));
  EXPECT_EQ(CountInVessel(f, 110, level.Y - 1, kBlue), 0);
  EXPECT_EQ(CountColour(f, level.XLeft, level.Y, level.XRight, level.Y, kBlue), level.XRight - level.XLeft + 1);
  // Past either end the row is filled only where the liquid below reaches up to it.
  for (const int x : {level.XLeft - 1, level.XRight + 1}) {
    if (f.At(x, level.Y) == kGreen) continue;
    EXPECT_EQ(f.At(x, level.Y) == kBlue, f.At(x, level.Y + 1) == kBlue) << "x " << x;
  }
  int notBlue = 0;
  for (int y = level.Y + 1; y <= 213; ++y) {
    for (int x = 270; x <= 370; ++x) {
      const bool underText = x >= 318 && x < 318 + 16 && y >= level.Y + 2 && y < level.Y + 10;
      const int c = f.At(x, y);
      if (InVessel(x, y) && !underText && c != kBlue && c != kGreen) ++notBlue;
    }
  }
  EXPECT_EQ(notBlue, 0);
  EXPECT_GT(CountColour(f, 318, level.Y + 2, 333, level.Y + 9, kRed), 4);
  EXPECT_EQ(BlueOnTable(f), 0);
  ExpectMessagePlate(f);
  ExpectMessageAt(f, plusminus::kNotFullMessage, 243, 249, kRed);
}

TEST(LevelTest, EveryRowOfTheTableClosesBelowItsChord) {
  for (int total = 1; total <= 9; ++total) {
    Executor e;
    const auto run = screen_test::RunScript(
        [&e, total] {
          e.DrawScreen();
          plusminus::FillArea(11, 8, 320, 202, 2);
          e.TotalText = kit::IntToText(total);
          const auto& level = LevelTable[static_cast<size_t>(total - 1)];
          e.DrawLevel(level.XLeft, level.XRight, level.Y);
        },
        "");
    ExpectLevel(run.result.screen, total);
  }
}

struct Reachable {
  int total;
  const char* signs;
};

void PrintTo(const Reachable& p, std::ostream* os) { *os << p.total << " by " << p.signs; }

class ReachableLevel : public testing::TestWithParam<Reachable> {};

TEST_P(ReachableLevel, RunFillsTheVesselToItsLevel) {
  Executor e;
  const auto run = RunOn(e, plusminus_test::Commands(GetParam().signs) + kRun + "shot l.png\n");
  EXPECT_EQ(e.Total, GetParam().total);
  ExpectLevel(run.Shot("l.png"), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Totals, ReachableLevel,
                         testing::Values(Reachable{1, "+-"}, Reachable{2, "++--"}, Reachable{3, "+"},
                                         Reachable{4, "++-"}, Reachable{5, "+++--"}, Reachable{6, "++"},
                                         Reachable{7, "+++-"}, Reachable{9, "+++"}));

class SecondRun : public testing::TestWithParam<const char*> {};

TEST_P(SecondRun, DrawsTheSamePicture) {
  Executor e;
  const auto run = RunOn(e, plusminus_test::Commands(GetParam()) + kRun + "shot a.png\n" + kRun + "shot b.png\n");
  EXPECT_EQ(screen_test::CountDifferences(run.Shot("a.png"), run.Shot("b.png")), 0)
      << screen_test::DescribeDifferences(run.Shot("a.png"), run.Shot("b.png"));
}

INSTANTIATE_TEST_SUITE_P(EachResult, SecondRun, testing::Values("", "+", "++++-", "+++++"));

}  // namespace

namespace {

// The README's picture comes from this script: it must still reach the success picture.
TEST(ReadmeScreenTest, ScriptReachesTen) {
  std::ifstream in(std::string(REPO_DIR) + "/docs/screens/plusminus.replay");
  ASSERT_TRUE(in.good());
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Executor e;
  const auto run = RunOn(e, script);
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(e.Total, 10);
  EXPECT_EQ(run.result.screen.At(300, 190), kBlue);
}

}  // namespace
