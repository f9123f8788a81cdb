// The gradebook's score of a session, from the verdicts its program reported: the rule of each
// program, the runs that count, and work that earns no score.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/verdict.h"
#include "kit/session/session_score.h"
#include "kit/session/task_set.h"

namespace {

using kit::Verdict;
using kit::session::ScoreOf;
using Kind = Verdict::Kind;

Verdict Checked(bool right) { return {.kind = Kind::kTask, .solved = right}; }
Verdict Tower(int moves, int least) { return {.kind = Kind::kTower, .solved = true, .moves = moves, .least = least}; }
Verdict Vessel(int total) { return {.kind = Kind::kVessel, .solved = total == 10, .total = total}; }

TEST(Score, EachProgramByItsOwnRule) {
  EXPECT_EQ(ScoreOf({}), std::nullopt);
  EXPECT_EQ(ScoreOf({Checked(true), Checked(false), Checked(true)}), 67);
  EXPECT_EQ(ScoreOf({Checked(false)}), 0);
  EXPECT_EQ(ScoreOf({Tower(7, 7)}), 100);
  EXPECT_EQ(ScoreOf({Tower(7, 7), Tower(9, 7)}), 78);  // the last tower, as its result says
  EXPECT_EQ(ScoreOf({Vessel(15), Vessel(10), Vessel(4)}), 100);
  EXPECT_EQ(ScoreOf({Vessel(15)}), 0);
  // The painter and the plotter without a task: a picture, no goal.
  EXPECT_EQ(ScoreOf({{.kind = Kind::kPainting}}), std::nullopt);
  EXPECT_EQ(ScoreOf({{.kind = Kind::kDrawing}}), std::nullopt);
}

TEST(Score, ATaskIsTheBestMatchLessForCommandsBeyondTheFewest) {
  const kit::session::Task flag = *kit::session::FindTask("gridpaint", "flag");
  ASSERT_EQ(flag.fewest, 9);
  const Verdict right = kit::session::PictureOf("gridpaint", "f6y g6y h6y f7b g7b h7b f8r g8r h8r");
  Verdict longer = right;
  longer.commands = 12;
  const Verdict wrong = kit::session::PictureOf("gridpaint", "f6y");
  EXPECT_EQ(ScoreOf({}, &flag), std::nullopt);
  EXPECT_EQ(ScoreOf({wrong}, &flag), 0);
  EXPECT_EQ(ScoreOf({wrong, longer}, &flag), 75);
  EXPECT_EQ(ScoreOf({right, wrong, longer}, &flag), 100);
}

}  // namespace
