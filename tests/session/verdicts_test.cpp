// What each program itself decides, kept while its session is played for a card: the verdicts
// reported where the program shows them, checked against what the program showed, and the
// result line they come to; a pupil who left the program after solving has still solved.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/verdict.h"
#include "kit/session/gallery_card.h"
#include "kit/session/pupil_of.h"
#include "kit/session/script_writer.h"
#include "kit/session/session_result.h"
#include "kit/text/text.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

using kit::Verdict;
using kit::session::GalleryCard;
using kit::session::Outcome;

GalleryCard Played(const std::string& program, uint32_t seed, const std::string& script) {
  GalleryCard card = kit::session::ReadGalleryCard("pupil.replay", kit::session::SessionHeader(program, seed) + script,
                                                   &replay::FindGalleryProgram);
  kit::session::PlayGalleryCard(card);
  EXPECT_FALSE(card.refusal) << card.refusal->Message();
  return card;
}

struct Case {
  const char* what;
  const char* program;
  std::string script;
  Outcome outcome;
  const char* details;
};

class Results : public testing::TestWithParam<Case> {};

TEST_P(Results, TheCardSaysWhatTheProgramDecided) {
  const Case& c = GetParam();
  const GalleryCard card = Played(c.program, 5, c.script);
  EXPECT_EQ(card.result.outcome, c.outcome);
  EXPECT_EQ(card.result.details, c.details);
}

// Three discs moved with the least moves, and with two more.
const std::string kTower = "key 3\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\n";
const std::string kLongTower =
    "key 3\nkey 1 2\nkey 2 1\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\n";
// plusminus: a click on +3, on -2, on Run and on Clear.
const std::string kPlus = "mouse 338 98\ndown\nup\n";
const std::string kMinus = "mouse 370 98\ndown\nup\n";
const std::string kRun = "mouse 255 420\ndown\nup\n";
const std::string kClear = "mouse 385 420\ndown\nup\n";
const std::string kExit = "mouse 510 420\ndown\nup\n";

INSTANTIATE_TEST_SUITE_P(
    Sessions, Results,
    testing::Values(
        Case{"task_never_checked", "flowtrace", "key Enter\nkey Down Enter\ntype 5\nkey Esc\n", Outcome::kUnfinished,
             ""},
        Case{"tower_unfinished", "hanoi", "key 3\nkey 1 3\n", Outcome::kUnfinished, ""},
        Case{"tower_built", "hanoi", kTower + "wait 2000\n", Outcome::kSolved, "3 диска, 7 ходов, лишних 0"},
        Case{"tower_built_then_left", "hanoi", kTower + "wait 2000\nkey y\n", Outcome::kSolved,
             "3 диска, 7 ходов, лишних 0"},
        Case{"two_towers", "hanoi", kTower + "key д\n" + kLongTower + "wait 2000\n", Outcome::kSolved,
             "3 диска, 9 ходов, лишних 2; башен собрано: 2"},
        Case{"vessel_never_run", "plusminus", kPlus + kPlus, Outcome::kUnfinished, ""},
        Case{"vessel_empty_run", "plusminus", kRun, Outcome::kNotSolved, "получено 0: программа пуста"},
        Case{"vessel_overflow", "plusminus", kPlus + kPlus + kPlus + kPlus + kPlus + kRun, Outcome::kNotSolved,
             "получено 15: +3 +3 +3 +3 +3"},
        Case{"vessel_full_after_runs", "plusminus",
             kPlus + kRun + kRun + kClear + kPlus + kPlus + kMinus + kPlus + kPlus + kRun, Outcome::kSolved,
             "10 получено: +3 +3 -2 +3 +3; до этого 2 запуска"},
        Case{"vessel_full_then_left", "plusminus", kPlus + kPlus + kPlus + kMinus + kPlus + kRun + kClear + kExit,
             Outcome::kSolved, "10 получено: +3 +3 +3 -2 +3"},
        Case{"painting_never_run", "gridpaint", "key c 1 2 F6 Right\n", Outcome::kUnfinished, ""},
        Case{"painting_run_twice", "gridpaint", "key c 1 2 F6 Right\nkey Enter\nkey d 3 F5 Right\nkey Enter\n",
             Outcome::kRan, "2 запуска; клеток закрашено: 2"},
        Case{"drawing_never_run", "penplot", "key R Right U Right\n", Outcome::kUnfinished, ""},
        Case{"drawing_run_then_left", "penplot",
             "key R Right U Right A Right U Right B Right L Right\nkey Enter\nkey Esc\n", Outcome::kRan,
             "1 запуск; отрезков нарисовано: 3"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

TEST(Verdicts, ThePaintedSquaresAreTheRunsPicture) {
  // C12 green, then D3 yellow; a square named again takes the later colour.
  const GalleryCard card =
      Played("gridpaint", 1, "key c 1 2 F6 Right\nkey d 3 F5 Right\nkey d 3 F8 Right\nkey Enter\n");
  ASSERT_EQ(card.verdicts.size(), 1u);
  const Verdict& v = card.verdicts[0];
  EXPECT_EQ(v.kind, Verdict::Kind::kPainting);
  EXPECT_FALSE(v.solved);
  std::array<std::array<uint8_t, kit::kGridSize>, kit::kGridSize> expected{};
  expected[11][2] = 2;
  expected[2][3] = 1;
  EXPECT_EQ(v.squares, expected);
  // And the picture agrees: the squares' middles in their colours.
  EXPECT_EQ(card.picture.At(20 * 3 + 20, 20 * 12 + 60), 2);
  EXPECT_EQ(card.picture.At(20 * 4 + 20, 20 * 3 + 60), 1);
}

TEST(Verdicts, TheDrawnSegmentsStopAtTheFieldsEdge) {
  // From the bottom left corner: right, up, pen up, up, pen down, left to the edge, left again
  // (off the field: the run stops there), right.
  const GalleryCard card =
      Played("penplot", 1, "key R Right U Right A Right U Right B Right L Right L Right R Right\nkey Enter\n");
  ASSERT_EQ(card.verdicts.size(), 1u);
  const std::vector<kit::Segment> expected = {{0, 7, 1, 7}, {1, 7, 1, 6}, {1, 5, 0, 5}};
  EXPECT_EQ(card.verdicts[0].segments, expected);
}

TEST(Verdicts, TheTowerCountsItsMoves) {
  const GalleryCard card = Played("hanoi", 1, kLongTower + "wait 2000\n");
  ASSERT_EQ(card.verdicts.size(), 1u);
  const Verdict& v = card.verdicts[0];
  EXPECT_TRUE(v.solved);
  EXPECT_EQ(v.discs, 3);
  EXPECT_EQ(v.moves, 9);
  EXPECT_EQ(v.least, 7);
}

// flowtrace: the task of a seed read from the program, then typed in right or wrong.
struct Task {
  std::array<std::array<kit::Text, 3>, 5> expected;
  int answer = 0;
};

Task ReadTask(int mode, uint32_t seed) {
  flowtrace::Flowtrace f;
  kit::HeadlessOptions options;
  options.seed = seed;
  std::string choose = "key";
  for (int i = 1; i < mode; ++i) choose += " Down";
  screen_test::RunScript([&f] { f.Run(); }, choose + " Enter\nshot main.png\n", options);
  return {f.ExpectedTexts, f.AnswerValue};
}

// From the mode dialog: the mode, the table filled in, the answer and the check, then Esc back to
// the mode dialog.
std::string Solve(int mode, const Task& task, const std::string& answer) {
  std::string keys = "key";
  for (int i = 1; i < mode; ++i) keys += " Down";
  keys += " Enter\nkey Down Enter\n";
  for (int row = 1; row <= 4; ++row) {
    if (!task.expected[row][1].empty()) keys += "type " + kit::ToUtf8(task.expected[row][1]) + "\n";
    if (!task.expected[row][2].empty())
      keys += "key Right\ntype " + kit::ToUtf8(task.expected[row][2]) + "\nkey Left\n";
    keys += "key Down\n";
  }
  return keys + "key Esc\nkey Down Enter\ntype " + answer + "\nkey Enter\nkey Down Enter\nkey Esc\n";
}

TEST(Verdicts, EachCheckedTaskIsKeptWithItsModeAndNumber) {
  constexpr uint32_t kSeed = 77;
  // The tasks the seed gives in turn: mode 1's first, mode 2's first; then mode 1's second, read
  // by drawing two tasks in mode 1 (the mode dialog's Esc first leaves nothing behind).
  const Task first = ReadTask(1, kSeed);
  const std::string right = Solve(1, first, kit::ToUtf8(kit::IntToText(first.answer)));
  flowtrace::Flowtrace f;
  kit::HeadlessOptions options;
  options.seed = kSeed;
  screen_test::RunScript([&f] { f.Run(); }, right + "key Down Enter\nshot main.png\n", options);
  const Task second{f.ExpectedTexts, f.AnswerValue};
  const std::string wrong = Solve(2, second, "99");
  const GalleryCard card = Played("flowtrace", kSeed, right + wrong);
  ASSERT_EQ(card.verdicts.size(), 2u);
  EXPECT_TRUE(card.verdicts[0].solved);
  EXPECT_EQ(card.verdicts[0].mode, 1);
  EXPECT_EQ(card.verdicts[0].task, 1);
  EXPECT_FALSE(card.verdicts[1].solved);
  EXPECT_TRUE(card.verdicts[1].tableRight);
  EXPECT_FALSE(card.verdicts[1].answerRight);
  EXPECT_EQ(card.verdicts[1].mode, 2);
  EXPECT_EQ(card.verdicts[1].task, 1);
  EXPECT_EQ(card.result.outcome, Outcome::kNotSolved);
  EXPECT_EQ(card.result.details, "1 из 2 заданий верно: 1; неверно: 2 (Задачи с условием)");
  // The right one alone, and then leaving the program from the mode dialog: solved.
  const GalleryCard left = Played("flowtrace", kSeed, right + "key Up Enter\n");
  EXPECT_EQ(left.result.outcome, Outcome::kSolved);
  EXPECT_EQ(left.result.details, "1 из 1 задания верно");
}

TEST(Verdicts, TaskNumbersRunTogether) {
  std::vector<Verdict> checks(8);
  for (size_t i = 0; i < checks.size(); ++i) checks[i].solved = i != 3;
  checks[3].modeName = "Задачи с условием";
  EXPECT_EQ(kit::session::ResultOf(checks).details, "7 из 8 заданий верно: 1-3, 5-8; неверно: 4 (Задачи с условием)");
  checks.resize(2);
  checks[1].solved = false;
  EXPECT_EQ(kit::session::ResultOf(checks).details, "1 из 2 заданий верно: 1; неверно: 2");
}

TEST(Verdicts, ThePupilIsTheNamedOneElseTheFolderOrTheFile) {
  struct {
    const char* path;
    const char* text;
    const char* pupil;
  } const cases[] = {
      {"7b/ivanov/hanoi.replay", "# replay hanoi --seed 1\n# pupil Иванов Петя, 7Б\nkey 3\n", "Иванов Петя, 7Б"},
      // A line not in the form a save writes names nobody.
      {"ivanov.replay", "# replay hanoi --seed 1\r\n# pupil  Петя \r\n", "ivanov"},
      {"7b/petrov/hanoi-20250131-142530.replay", "# replay hanoi --seed 1\nkey 3\n", "petrov"},
      {"7b/petrov/hanoi-20250131-142530-2.replay", "", "petrov"},
      {"hanoi-20250131-142530.replay", "", "hanoi-20250131-142530"},
      // A save's own pupil part before the folder it lies in.
      {"7b/hanoi-Ivanov-Petya-20250131-142530.replay", "", "Ivanov-Petya"},
      {"7b/sidorova.replay", "# replay hanoi --seed 1\nkey 3\n# pupil later\n", "sidorova"},
      {"7b/\x1b[2Jx.replay", "", "\\x1B[2Jx"},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::session::PupilOf(c.path, c.text), c.pupil) << c.path;
}

}  // namespace
