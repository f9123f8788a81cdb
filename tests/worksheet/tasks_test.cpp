// The worksheet's tasks are flowtrace's: typed into the program, run on the replay tool with the
// variant as the session's seed, whatever the pupil did before, the key gets the verdict for a right solution, one
// changed cell gets the one for a wrong one, and each chart is the very picture the program shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"
#include "tests/worksheet/chart_pixels.h"
#include "tools/worksheet/sheet_tasks.h"

namespace {

using screen_test::CountColour;
using worksheet::SheetTask;

std::string ChooseMode(int mode) {
  std::string keys = "key";
  for (int i = 1; i < mode; ++i) keys += " Down";
  return keys + " Enter\n";
}

// The menu's frame starts on item 1: opens the table, types the key's cells row by row, leaves it,
// types the result into the end block and asks for the check.
std::string Solve(const SheetTask& task, const std::string& result) {
  std::string keys = "key Down Enter\n";
  for (const auto& row : task.table) {
    if (!row[0].empty()) keys += "type " + row[0] + "\n";
    if (!row[1].empty()) keys += "key Right\ntype " + row[1] + "\nkey Left\n";
    keys += "key Down\n";
  }
  return keys + "key Esc\nkey Down Enter\ntype " + result + "\nkey Enter\nkey Down Enter\nshot verdict.png\n";
}

enum class Verdict { Right, Wrong, Neither };

// Task i of the mode, as a pupil comes to it through another mode first (two tasks of it, then
// back to the mode dialog), then the mode and i - 1 new tasks (Enter on item 1); then the work.
Verdict Check(const SheetTask& task, const SheetTask& typed, kit::Framebuffer* main = nullptr) {
  std::string script =
      ChooseMode(task.mode->taskMode % 3 + 1) + "key Enter\nkey Esc\n" + ChooseMode(task.mode->taskMode);
  for (int i = 1; i < task.number; ++i) script += "key Enter\n";
  script += "shot main.png\n" + Solve(typed, typed.result);
  kit::HeadlessOptions options;
  options.seed = task.variant;
  const auto run = screen_test::RunScript(flowtrace::Run, script, options);
  if (main != nullptr) *main = run.Shot("main.png");
  const auto& verdict = run.Shot("verdict.png");
  const bool right = CountColour(verdict, 413, 136, 436, 143, 10) > 0;
  const bool wrong = CountColour(verdict, 370, 66, 576, 73, 4) > 0;
  if (right == wrong) return Verdict::Neither;
  return right ? Verdict::Right : Verdict::Wrong;
}

// A pupil's slip in one cell: the yes/no word turned round, or a number with a digit too many.
SheetTask WithOneCellChanged(SheetTask task, int number) {
  std::string& cell = task.table[static_cast<size_t>(number % 3)][1];
  if (cell == "да") {
    cell = "нет";
  } else if (cell == "нет") {
    cell = "да";
  } else {
    cell += "1";
  }
  return task;
}

struct Case {
  const char* mode;
  uint32_t variant;
};

class SheetTasks : public testing::TestWithParam<Case> {};

TEST_P(SheetTasks, TheKeyIsRightInFlowtraceAndEachChartIsItsPicture) {
  const worksheet::SheetMode* mode = worksheet::FindMode(GetParam().mode);
  ASSERT_NE(mode, nullptr);
  constexpr int kCount = 4;
  const std::vector<SheetTask> tasks = worksheet::MakeSheetTasks(*mode, GetParam().variant, kCount);
  ASSERT_EQ(tasks.size(), static_cast<size_t>(kCount));
  for (const SheetTask& task : tasks) {
    SCOPED_TRACE("task " + std::to_string(task.number));
    kit::Framebuffer main;
    EXPECT_EQ(Check(task, task, &main), Verdict::Right);
    const worksheet::ChartArea& a = worksheet::kChartArea;
    const kit::Framebuffer chart = worksheet_test::ChartFromRecord(task);
    EXPECT_TRUE(screen_test::SamePicture(main, chart, "chart" + std::to_string(task.number), a.x1, a.y1, a.x2, a.y2));
    EXPECT_EQ(Check(task, WithOneCellChanged(task, task.number)), Verdict::Wrong);
  }
  // The rows after the path's last stay empty, as the check demands.
  for (const SheetTask& task : tasks) {
    bool ended = false;
    for (const auto& row : task.table) {
      if (row[0].empty()) ended = true;
      EXPECT_EQ(row[0].empty(), row[1].empty());
      EXPECT_TRUE(!ended || row[0].empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VariantsAndModes, SheetTasks,
                         testing::Values(Case{"linear", 0}, Case{"linear", 4294967295u}, Case{"condition", 17},
                                         Case{"branches", 17}, Case{"branches", 123456789}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.mode) + "_" + std::to_string(param.param.variant);
                         });

TEST(SheetTasksByVariant, AVariantIsTheSameEveryTimeAndAnotherDiffers) {
  const worksheet::SheetMode& mode = *worksheet::FindMode("branches");
  const auto a = worksheet::MakeSheetTasks(mode, 5, 6);
  const auto b = worksheet::MakeSheetTasks(mode, 5, 6);
  const auto c = worksheet::MakeSheetTasks(mode, 6, 6);
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].table, b[i].table);
    EXPECT_EQ(a[i].chart.size(), b[i].chart.size());
    differing += a[i].table != c[i].table ? 1 : 0;
  }
  EXPECT_GT(differing, 0);
}

}  // namespace
