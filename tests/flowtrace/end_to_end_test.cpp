// Whole tasks through the real program, in each mode. The runner's seed fixes the task; a first run
// reads what the generator expects, a second run with the same seed types it in.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "kit/graphics/graphics.h"
#include "kit/text/text.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Text;
using screen_test::CountColour;

using Table = std::array<std::array<Text, 3>, 5>;

struct Task {
  Table expected;
  int answer = 0;
};

kit::HeadlessOptions Seeded(uint32_t seed) {
  kit::HeadlessOptions options;
  options.seed = seed;
  return options;
}

// Chooses a mode in the mode dialog, whose frame starts on option 1.
std::string ChooseMode(int mode) {
  std::string keys = "key";
  for (int i = 1; i < mode; ++i) keys += " Down";
  return keys + " Enter\n";
}

Task ReadTask(int mode, uint32_t seed) {
  Flowtrace f;
  screen_test::RunScript([&f] { f.Run(); }, ChooseMode(mode) + "shot main.png\n", Seeded(seed));
  return {f.ExpectedTexts, f.AnswerValue};
}

// From the main screen with the frame on item 1: opens the trace table, fills it row by row and
// leaves it; the frame is then on item 2.
std::string FillTable(const Table& table) {
  std::string keys = "key Down Enter\n";
  for (int row = 1; row <= 4; ++row) {
    if (!table[row][1].empty()) keys += "type " + kit::ToUtf8(table[row][1]) + "\n";
    if (!table[row][2].empty()) keys += "key Right\ntype " + kit::ToUtf8(table[row][2]) + "\nkey Left\n";
    keys += "key Down\n";
  }
  return keys + "key Esc\n";
}

// From item 2: the answer entry (item 3), then the check (item 4).
std::string AnswerAndCheck(const std::string& answer) {
  const std::string typed = answer.empty() ? "" : "type " + answer + "\n";
  return "key Down Enter\n" + typed + "key Enter\nshot answered.png\nkey Down Enter\n";
}

int Rows(const Table& table) {
  int rows = 0;
  for (int row = 1; row <= 4; ++row) rows += table[row][1].empty() ? 0 : 1;
  return rows;
}

// Back in the mode dialog and then on a fresh main screen: both flags are clear, item 4 is grey.
void ExpectFreshMainScreen(const Flowtrace& f, const kit::Framebuffer& dialog, const kit::Framebuffer& main) {
  EXPECT_EQ(dialog.At(320, 135), 3);  // the dialog's panel
  EXPECT_EQ(dialog.At(470, 100), 8);  // no menu behind it
  EXPECT_FALSE(f.AnswerEntered);
  EXPECT_FALSE(f.TableVisited);
  EXPECT_GT(CountColour(main, 351, 155, 589, 173, 8), 0);
  EXPECT_EQ(CountColour(main, 351, 155, 589, 173, 1), 0);
}

class EndToEnd : public testing::TestWithParam<int> {};

TEST_P(EndToEnd, ARightSolutionGetsTheRightScreen) {
  const int mode = GetParam();
  const uint32_t seed = 1000 + static_cast<uint32_t>(mode);
  const Task task = ReadTask(mode, seed);
  ASSERT_GE(Rows(task.expected), 2);
  ASSERT_GE(task.answer, 1);

  Flowtrace f;
  const auto run = screen_test::RunScript(
      [&f] { f.Run(); },
      ChooseMode(mode) + FillTable(task.expected) + AnswerAndCheck(kit::ToUtf8(kit::IntToText(task.answer))) +
          "shot right.png\nkey Space a Enter\nshot banner.png\nkey Esc\nshot dialog.png\n" + ChooseMode(mode) +
          "shot again.png\n",
      Seeded(seed));
  ASSERT_FALSE(run.result.programEnded) << run.result.message;
  // The learner's table is the generator's; the answer was typed into the end block.
  EXPECT_EQ(f.TaskMode, mode);

  const auto& answered = run.Shot("answered.png");
  EXPECT_GT(CountColour(answered, 351, 155, 589, 173, 1), 0);  // item 4 lit up
  const auto& right = run.Shot("right.png");
  EXPECT_GT(CountColour(right, 413, 136, 436, 143, 10), 0);
  EXPECT_GT(CountColour(right, 360, 114, 583, 121, 1), 0);
  EXPECT_EQ(CountColour(right, 370, 66, 576, 73, 4), 0);
  const auto& banner = run.Shot("banner.png");
  EXPECT_GT(CountColour(banner, 413, 136, 532, 143, 13), 0);
  EXPECT_EQ(CountColour(banner, 413, 136, 532, 143, 10), 0);
  EXPECT_EQ(CountColour(banner, 413, 136, 532, 143, 12), 0);
  ExpectFreshMainScreen(f, run.Shot("dialog.png"), run.Shot("again.png"));
}

TEST_P(EndToEnd, AWrongAnswerGetsTheExpectedTable) {
  const int mode = GetParam();
  // A task whose result is 7, so that the answer can be given as 07.
  uint32_t seed = 1;
  Task task = ReadTask(mode, seed);
  while (task.answer != 7 && seed < 400) task = ReadTask(mode, ++seed);
  ASSERT_EQ(task.answer, 7);

  Flowtrace f;
  const auto run = screen_test::RunScript([&f] { f.Run(); },
                                          ChooseMode(mode) + FillTable(task.expected) + AnswerAndCheck("07") +
                                              "shot wrong.png\nkey Space\nshot still.png\nkey Esc\nshot dialog.png\n" +
                                              ChooseMode(mode) + "shot again.png\n",
                                          Seeded(seed));
  ASSERT_FALSE(run.result.programEnded) << run.result.message;
  EXPECT_EQ(f.AnswerText, Text("07")) << "the answer of the checked task stays as typed";

  const auto& wrong = run.Shot("wrong.png");
  EXPECT_EQ(screen_test::CountDifferences(wrong, run.Shot("still.png")), 0);
  EXPECT_GT(CountColour(wrong, 370, 66, 576, 73, 4), 0);
  EXPECT_EQ(CountColour(wrong, 413, 136, 532, 143, 10), 0);
  const int rows = Rows(task.expected);
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    const int y = 122 + 24 * row;
    const int expressionInk = CountColour(wrong, 440, y, 509, y + 7, 0);
    const int valueInk = CountColour(wrong, 520, y, 589, y + 7, 0);
    EXPECT_EQ(expressionInk > 0, row <= rows);
    EXPECT_EQ(valueInk > 0, row <= rows);
  }
  ExpectFreshMainScreen(f, run.Shot("dialog.png"), run.Shot("again.png"));
}

INSTANTIATE_TEST_SUITE_P(Modes, EndToEnd, testing::Values(1, 2, 3));

// A pupil's false start: a cell given a digit, left, and typed again in full reads as the new
// entry alone, and is judged as it reads.
TEST(EndToEndCorrection, ACellTypedAgainIsJudgedAsItReads) {
  const uint32_t seed = 2;
  const Task task = ReadTask(2, seed);
  const std::string value = kit::ToUtf8(task.expected[1][2]);
  const std::string opened = "key Down Enter\n";
  const std::string falseStart = "key Right\ntype " + value.substr(0, 1) + "\nkey Left\n";
  Flowtrace f;
  const auto run =
      screen_test::RunScript([&f] { f.Run(); },
                             ChooseMode(2) + opened + falseStart + FillTable(task.expected).substr(opened.size()) +
                                 AnswerAndCheck(kit::ToUtf8(kit::IntToText(task.answer))) + "shot checked.png\n",
                             Seeded(seed));
  EXPECT_EQ(f.EnteredTexts[1][2], task.expected[1][2]);
  EXPECT_GT(CountColour(run.Shot("checked.png"), 413, 136, 436, 143, 10), 0) << "the screen for a right solution";
  EXPECT_EQ(CountColour(run.Shot("checked.png"), 370, 66, 576, 73, 4), 0);
}

// The wrong screen writes the condition's value with the very words the chart puts beside its
// branches (the fixed layout has them at (84, 240) and (227, 240)).
TEST(EndToEndWords, TheExpectedTableUsesTheChartsYesAndNoWords) {
  bool seen[2] = {false, false};  // no, yes
  for (uint32_t seed = 1; seed < 60 && !(seen[0] && seen[1]); ++seed) {
    const Task task = ReadTask(2, seed);
    const bool yes = task.expected[2][2] == kit::Cp866("да");
    if (seen[yes ? 1 : 0]) continue;
    seen[yes ? 1 : 0] = true;
    SCOPED_TRACE(seed);
    Flowtrace f;
    const auto run = screen_test::RunScript(
        [&f] { f.Run(); }, ChooseMode(2) + FillTable(task.expected) + AnswerAndCheck("") + "shot wrong.png\n",
        Seeded(seed));
    const auto& wrong = run.Shot("wrong.png");
    // Four cells of the no word stay clear of the condition block's left corner.
    const int labelX = yes ? 227 : 84;
    const int width = yes ? 64 : 32;
    for (int dy = 0; dy < 8; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        ASSERT_EQ(wrong.At(520 + dx, 170 + dy) == 0, wrong.At(labelX + dx, 240 + dy) == 0) << dx << "," << dy;
      }
    }
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

// A variant for the whole class: pupils who start the same one and pick the same mode get the same
// tasks in the same order, however long they took and whatever they looked at on the way.
TEST(Variant, SameModeSameTasksInTheSameOrder) {
  const std::string tasks = "shot 1.png\nkey Enter\nshot 2.png\nkey Enter\nshot 3.png\n";  // item 1: a new task
  const std::string quick = ChooseMode(3) + tasks;
  const std::string slow = "wait 4321\nmouse 100 100\nkey Down Up\n" + ChooseMode(3) +
                           "wait 2000\nkey F1\nwait 999\nkey Space\nkey Down Up\n" + tasks;
  const auto first = screen_test::RunScript(flowtrace::Run, quick, Seeded(17));
  const auto second = screen_test::RunScript(flowtrace::Run, slow, Seeded(17));
  const auto other = screen_test::RunScript(flowtrace::Run, quick, Seeded(18));
  for (const char* shot : {"1.png", "2.png", "3.png"}) {
    // The flowchart's panel.
    EXPECT_EQ(screen_test::CountDifferences(first.Shot(shot), second.Shot(shot), 25, 52, 300, 457), 0) << shot;
    EXPECT_GT(screen_test::CountDifferences(first.Shot(shot), other.Shot(shot), 25, 52, 300, 457), 0) << shot;
  }
}

}  // namespace
