// What closing the window and having no display do. The headless backend stands in for the
// window: a ProgramExit{0} thrown by the input feeder is what a closed window raises, and
// HeadlessOptions{.display = false} is a machine without a display.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/runtime/run_program.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/gridpaint/painter.h"
#include "programs/hanoi/game.h"
#include "programs/penplot/plotter.h"
#include "programs/plusminus/executor.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

// One input step; the window is closed at the step with close set.
struct Step {
  std::vector<uint8_t> keys;
  int mouseX = -1, mouseY = -1;
  int buttons = -1;
  uint32_t waitMs = 0;
  bool close = false;
};

Step Keys(std::string_view codes) { return {std::vector<uint8_t>(codes.begin(), codes.end())}; }
Step ExtendedKey(uint8_t scan) { return {{0, scan}}; }
Step Click(int x, int y, int buttons) { return {{}, x, y, buttons}; }
Step Wait(uint32_t ms) { return {{}, -1, -1, -1, ms}; }
Step Close() { return {{}, -1, -1, -1, 0, true}; }
// The step, then a wait that starts with it, so the step after runs while the program is busy.
Step AndWait(Step s, uint32_t ms) {
  s.waitMs = ms;
  return s;
}

// Runs the steps as the program asks for input; a wait lets its time pass, and the step after it
// runs when it is over, whatever the program is doing then.
class StepFeeder final : public kit::InputFeeder {
 public:
  explicit StepFeeder(std::vector<Step> steps) : steps_(std::move(steps)) {}
  void OnSettled(kit::HeadlessBackend& backend) override { Go(backend); }
  uint64_t NextDue() const override { return due_; }
  void OnDue(kit::HeadlessBackend& backend) override {
    due_ = kNever;
    Go(backend);
  }
  bool closed = false;
  uint64_t closedAt = 0;
  struct RanOut {};

 private:
  void Go(kit::HeadlessBackend& backend) {
    if (next_ >= steps_.size()) throw RanOut{};
    const Step& s = steps_[next_++];
    if (s.close) {
      closed = true;
      closedAt = backend.Now();
      throw kit::ProgramExit{0};
    }
    for (uint8_t k : s.keys) backend.PressKey(k);
    if (s.mouseX >= 0) backend.MovePointer(s.mouseX, s.mouseY);
    if (s.buttons >= 0) backend.SetButtons(static_cast<unsigned>(s.buttons));
    if (s.waitMs > 0) due_ = backend.Now() + s.waitMs;
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  uint64_t due_ = kNever;
};

// Runs a fresh State on the steps; inspect sees it after the close, before it is destroyed.
template <class State>
void ExpectClosesAtOnce(std::vector<Step> steps, const std::function<void(const State&)>& inspect = {}) {
  StepFeeder feeder(std::move(steps));
  kit::HeadlessBackend backend;
  backend.SetFeeder(&feeder);
  auto state = std::make_unique<State>();
  int code = -1;
  ASSERT_NO_THROW(code = kit::RunProgram(backend, [&] { state->Run(); })) << "the steps ran out before the close";
  EXPECT_TRUE(feeder.closed) << "the program ended before the window was closed";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(backend.Now(), feeder.closedAt) << "the program went on after the close";
  if (inspect) inspect(*state);
  state.reset();
  EXPECT_EQ(kit::SavedImage::LiveCount(), 0);
}

TEST(WindowClose, HanoiDuringThePromptsDelay) { ExpectClosesAtOnce<hanoi::Hanoi>({Wait(30), Close()}); }

TEST(WindowClose, HanoiDuringADiscsFlight) {
  ExpectClosesAtOnce<hanoi::Hanoi>({Keys("3"), AndWait(Keys("13"), 60), Close()}, [](const hanoi::Hanoi& h) {
    EXPECT_EQ(h.DiscCount, 3);
    // The smallest disc (colour 1) has left the top of peg 1 and not yet reached peg 3.
    EXPECT_NE(kit::Screen().At(hanoi::DiscLeft(160, 1) + 2, hanoi::DiscTop(3) + 8), 1);
    EXPECT_NE(kit::Screen().At(hanoi::DiscLeft(480, 1) + 2, hanoi::DiscTop(1) + 8), 1);
  });
}

TEST(WindowClose, HanoiOnTheHelpPage) {
  ExpectClosesAtOnce<hanoi::Hanoi>({Keys("4"), ExtendedKey(kit::kScanF1), Close()},
                                   [](const hanoi::Hanoi& h) { EXPECT_NE(h.HelpImage.image, nullptr); });
}

TEST(WindowClose, HanoiOnTheResultScreen) {
  ExpectClosesAtOnce<hanoi::Hanoi>({Keys("3"), Keys("13"), Keys("12"), Keys("32"), Keys("13"), Keys("21"), Keys("23"),
                                    Keys("13"), Wait(900), Close()},
                                   [](const hanoi::Hanoi& h) {
                                     EXPECT_EQ(h.MoveCount, 7);
                                     EXPECT_TRUE(h.Solved());
                                   });
}

TEST(WindowClose, FlowtraceDuringAButtonPress) {
  // Enter on the first option presses its button, which takes a delay.
  ExpectClosesAtOnce<flowtrace::Flowtrace>({AndWait(Keys("\r"), 100), Close()},
                                           [](const flowtrace::Flowtrace& f) { EXPECT_EQ(f.TaskMode, 1); });
}

TEST(WindowClose, FlowtraceOnTheHelpPage) {
  ExpectClosesAtOnce<flowtrace::Flowtrace>({Keys("\r"), ExtendedKey(kit::kScanF1), Wait(2000), Close()});
}

TEST(WindowClose, GridpaintDuringThePaintingRun) {
  ExpectClosesAtOnce<gridpaint::Painter>({Keys("a"), ExtendedKey(63), Keys("1"), AndWait(Keys("\r"), 10), Close()});
}

TEST(WindowClose, PlusminusWhileACommandFlashes) {
  // The button is let go during the flash, so the command is given once.
  ExpectClosesAtOnce<plusminus::Executor>({AndWait(Click(338, 98, 1), 5), AndWait(Click(338, 98, 0), 200), Close()},
                                          [](const plusminus::Executor& e) { EXPECT_EQ(e.StepCount, 1); });
}

// penplot's run has no delay; the window can close only while it waits for a key.
TEST(WindowClose, PenplotWhileItWaitsForAKey) {
  ExpectClosesAtOnce<penplot::Plotter>({Keys("u"), Keys("\r"), Close()},
                                       [](const penplot::Plotter& p) { EXPECT_EQ(p.Cells[1], 'U'); });
}

// Every program fails cleanly without a display: hanoi says so in its own words and ends with
// 0; the others end with the kit's message and code 1 at their first drawing.
struct NoDisplayCase {
  const char* program;
  int code;
  const char* message;
};

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, FailsCleanly) {
  const NoDisplayCase& c = GetParam();
  kit::HeadlessOptions options;
  options.display = false;
  const screen_test::ScriptRun run = screen_test::RunScript(replay::FindProgram(c.program), "key Enter\n", options);
  EXPECT_TRUE(run.result.programEnded);
  EXPECT_EQ(run.result.status, c.code);
  EXPECT_NE(run.result.console.find(c.message), std::string::npos) << run.result.console;
  EXPECT_EQ(kit::SavedImage::LiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, NoDisplay,
                         testing::Values(NoDisplayCase{"hanoi", 0, "Graphics Error"},
                                         NoDisplayCase{"flowtrace", 1, "Graphics error"},
                                         NoDisplayCase{"plusminus", 1, "Graphics error"},
                                         NoDisplayCase{"gridpaint", 1, "Graphics error"},
                                         NoDisplayCase{"penplot", 1, "Graphics error"}),
                         [](const testing::TestParamInfo<NoDisplayCase>& p) { return std::string(p.param.program); });

}  // namespace
