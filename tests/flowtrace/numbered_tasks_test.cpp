// Task k of a mode is drawn from the variant, the mode and k alone: a pupil who goes through other
// modes first, or back to the mode dialog, gets the tasks of one who went there at once, and the
// platform is told the task's number in its mode.
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/script.h"
#include "kit/session/script_feeder.h"
#include "kit/state/kit_state.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

// The left panel, where the chart is drawn.
constexpr int kChartX1 = 26, kChartY1 = 53, kChartX2 = 299, kChartY2 = 456;

struct Shown {
  kit::Framebuffer screen;
  int task = 0;  // the number the platform was told
};

// Each shot of the script, once the program rests, with the task number shown then.
std::map<std::string, Shown> RunShots(const std::string& script, uint32_t variant) {
  const auto commands = kit::session::ParseScript(script);
  kit::HeadlessOptions options;
  options.seed = variant;
  kit::HeadlessBackend backend(options);
  std::map<std::string, Shown> shots;
  kit::session::ScriptFeeder feeder(commands, [&](const kit::session::Command& c) {
    shots[c.file] = {kit::Screen(), backend.ShownTask()};
  });
  backend.SetFeeder(&feeder);
  try {
    kit::RunProgram(backend, flowtrace::Run);
  } catch (const kit::session::ScriptFinished&) {
  }
  return shots;
}

void ExpectSameTask(const Shown& a, const Shown& b, const std::string& name) {
  EXPECT_EQ(a.task, b.task) << name;
  EXPECT_TRUE(screen_test::SamePicture(a.screen, b.screen, name, kChartX1, kChartY1, kChartX2, kChartY2));
}

TEST(NumberedTasks, ADetourThroughAnotherModeChangesNoTask) {
  // The mode dialog's cursor starts on mode 1 ("key Enter" picks it, "key Down Enter" mode 2); on
  // the main screen Enter asks for a new task and Esc goes back to the dialog.
  for (const uint32_t variant : {1u, 4242u, 4294967295u}) {
    SCOPED_TRACE(variant);
    const auto direct2 = RunShots("key Down Enter\nshot 1.png\nkey Enter\nshot 2.png\n", variant);
    const auto direct1 = RunShots("key Enter\nkey Enter\nkey Enter\nshot 3.png\n", variant);
    const auto direct3 = RunShots("key Down Down Enter\nshot 1.png\n", variant);
    // Mode 1, two tasks, back; mode 2 twice, between them mode 3 and mode 1 again (its third task).
    const auto detour = RunShots(
        "key Enter\nkey Enter\nkey Esc\nkey Down Enter\nshot 2-1.png\nkey Esc\nshot dialog.png\n"
        "key Down Down Enter\nshot 3-1.png\nkey Esc\nkey Enter\nshot 1-3.png\nkey Esc\nkey Down Enter\nshot 2-2.png\n",
        variant);
    ExpectSameTask(detour.at("2-1.png"), direct2.at("1.png"), "mode 2 task 1");
    ExpectSameTask(detour.at("2-2.png"), direct2.at("2.png"), "mode 2 task 2");
    ExpectSameTask(detour.at("1-3.png"), direct1.at("3.png"), "mode 1 task 3");
    ExpectSameTask(detour.at("3-1.png"), direct3.at("1.png"), "mode 3 task 1");
    EXPECT_EQ(detour.at("2-2.png").task, 2);
    EXPECT_EQ(detour.at("1-3.png").task, 3);
    EXPECT_EQ(detour.at("dialog.png").task, 0) << "the mode dialog shows no task";
    // Another task of the mode is another task.
    EXPECT_GT(screen_test::CountDifferences(direct2.at("1.png").screen, direct2.at("2.png").screen, kChartX1, kChartY1,
                                            kChartX2, kChartY2),
              0);
  }
}

// Neighbouring variants draw unrelated tasks: among the first tasks of mode 3 in variants in a
// row (twenty), each of the four layouts comes up and no chart is that of the variant before.
TEST(NumberedTasks, NeighbouringVariantsDrawUnrelatedTasks) {
  kit::Framebuffer before;
  std::map<int, int> layouts;
  for (uint32_t variant = 100; variant < 120; ++variant) {
    SCOPED_TRACE(variant);
    flowtrace::Flowtrace f;
    kit::HeadlessOptions options;
    options.seed = variant;
    const auto run = screen_test::RunScript([&f] { f.Run(); }, "key Down Down Enter\nshot 1.png\n", options);
    ++layouts[f.BranchLayout];
    const kit::Framebuffer& chart = run.Shot("1.png");
    if (variant > 100) {
      EXPECT_GT(screen_test::CountDifferences(chart, before, kChartX1, kChartY1, kChartX2, kChartY2), 0);
    }
    before = chart;
  }
  EXPECT_EQ(layouts.size(), 4u);
}

}  // namespace
