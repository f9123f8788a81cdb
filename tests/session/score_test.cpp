// The grade of a session, from the verdicts its program reported: each program's outcome and
// score, the runs that count, and work that earns no score.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/verdict.h"
#include "kit/session/session_score.h"
#include "kit/session/task_set.h"

namespace {

using kit::Verdict;
using kit::session::GradeOf;
using kit::session::Outcome;
using Kind = Verdict::Kind;

Verdict Checked(bool right) { return {.kind = Kind::kTask, .solved = right}; }
Verdict Tower(int moves, int least) { return {.kind = Kind::kTower, .solved = true, .moves = moves, .least = least}; }
Verdict Vessel(int total) { return {.kind = Kind::kVessel, .solved = total == 10, .total = total}; }

void ExpectGrade(const kit::session::Grade& grade, Outcome outcome, std::optional<int> score) {
  EXPECT_EQ(grade.outcome, outcome);
  EXPECT_EQ(grade.score, score);
}

TEST(Grade, EachProgramByItsOwnRule) {
  ExpectGrade(GradeOf({}), Outcome::kUnfinished, std::nullopt);
  ExpectGrade(GradeOf({Checked(true), Checked(false), Checked(true)}), Outcome::kNotSolved, 67);
  ExpectGrade(GradeOf({Checked(true), Checked(true)}), Outcome::kSolved, 100);
  ExpectGrade(GradeOf({Checked(false)}), Outcome::kNotSolved, 0);
  ExpectGrade(GradeOf({Tower(7, 7)}), Outcome::kSolved, 100);
  ExpectGrade(GradeOf({Tower(7, 7), Tower(9, 7)}), Outcome::kSolved, 78);  // the last tower, as its result says
  ExpectGrade(GradeOf({Vessel(15), Vessel(10), Vessel(4)}), Outcome::kSolved, 100);
  ExpectGrade(GradeOf({Vessel(15)}), Outcome::kNotSolved, 0);
  // The painter and the plotter without a task: a picture, no goal.
  ExpectGrade(GradeOf({{.kind = Kind::kPainting}}), Outcome::kRan, std::nullopt);
  ExpectGrade(GradeOf({{.kind = Kind::kDrawing}}), Outcome::kRan, std::nullopt);
}

TEST(Grade, ATaskIsTheBestMatchLessForCommandsBeyondTheFewest) {
  const kit::session::Task flag = *kit::session::FindTask("gridpaint", "flag");
  ASSERT_EQ(flag.fewest, 9);
  const Verdict right = kit::session::PictureOf("gridpaint", "f6y g6y h6y f7b g7b h7b f8r g8r h8r");
  Verdict longer = right;
  longer.commands = 12;
  const Verdict wrong = kit::session::PictureOf("gridpaint", "f6y");
  ExpectGrade(GradeOf({}, &flag), Outcome::kUnfinished, std::nullopt);
  ExpectGrade(GradeOf({wrong}, &flag), Outcome::kNotSolved, 0);
  ExpectGrade(GradeOf({wrong, longer, wrong}, &flag), Outcome::kSolved, 75);
  ExpectGrade(GradeOf({right, wrong, longer}, &flag), Outcome::kSolved, 100);
}

}  // namespace
