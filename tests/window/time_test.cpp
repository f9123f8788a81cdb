// The program's clock in the teacher's hand, in the real window on a virtual X screen: penplot's
// run, drawn with no delay at all, stepped one line at a time. The clock's loop itself is tested
// on a fake clock (tests/kit/clock_loop_test.cpp).
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/argb_frame.h"
#include "kit/session/script_writer.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"
#include "tests/window/virtual_screen.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using window_test::VirtualScreen;

// The rows of the field; the screen is the picture itself (640x480, unscaled).
constexpr int kTop = 84, kBottom = 340;

using Band = std::vector<uint32_t>;

Band BandOf(const kit::Framebuffer& frame) {
  std::vector<uint32_t> argb(static_cast<size_t>(kit::kScreenWidth * kit::kScreenHeight));
  kit::FrameToArgb(frame, argb.data());
  Band band(argb.begin() + kTop * kit::kScreenWidth, argb.begin() + kBottom * kit::kScreenWidth);
  for (uint32_t& p : band) p &= 0xFFFFFFu;
  return band;
}

Band BandShown(VirtualScreen& screen) { return screen.Grab(0, kTop, kit::kScreenWidth, kBottom - kTop); }

// Waits until the screen shows the band; how long that took, or -1 after the deadline.
long MsUntilShown(VirtualScreen& screen, const Band& band, std::chrono::milliseconds deadline) {
  const auto start = Clock::now();
  while (Clock::now() - start < deadline) {
    if (BandShown(screen) == band) {
      return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }
    std::this_thread::sleep_for(5ms);
  }
  return -1;
}

void WithCtrl(VirtualScreen& screen, const char* key, int times = 1) {
  screen.KeyDown("Control_L", true);
  for (int i = 0; i < times; ++i) {
    // Apart, so that SDL does not take a press for the key's repeat.
    if (i > 0) std::this_thread::sleep_for(50ms);
    screen.Key(key);
  }
  screen.KeyDown("Control_L", false);
}

// penplot draws its run with no delay at all: stepped, it goes one line at a time, the field and its
// start dot first.
TEST(WindowTime, PenplotsRunStepsOneLineAtATime) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  window_test::RunningProgram program(PENPLOT_PATH, screen->Name());
  ASSERT_TRUE(program.Started());
  const auto field = [](const std::string& script) {
    return BandOf(screen_test::RunScript(replay::FindProgram("penplot"), script).result.screen);
  };
  const std::string typed = "key r Right r Right u Right\n";
  ASSERT_GE(MsUntilShown(*screen, field(""), 15s), 0) << "penplot did not start";
  for (const char* key : {"r", "Right", "r", "Right", "u", "Right"}) screen->Key(key);
  ASSERT_GE(MsUntilShown(*screen, field(typed), 5s), 0);
  const Band one = field("key r Right Enter\n"), two = field("key r Right r Right Enter\n");
  const Band all = field(typed + "key Enter\n");

  screen->Key("Pause");
  screen->Key("Return");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(BandShown(*screen) == field(typed)) << "the run began in the pause";
  std::vector<Band> seen;
  for (int step = 0; step < 12 && (seen.empty() || seen.back() != all); ++step) {
    const Band before = BandShown(*screen);
    WithCtrl(*screen, "period");
    for (const auto deadline = Clock::now() + 2s; BandShown(*screen) == before && Clock::now() < deadline;) {
      std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(200ms);
    seen.push_back(BandShown(*screen));
  }
  const auto at = [&seen](const Band& band) {
    return static_cast<int>(std::find(seen.begin(), seen.end(), band) - seen.begin());
  };
  ASSERT_LT(at(all), static_cast<int>(seen.size())) << "the run did not end in " << seen.size() << " steps";
  EXPECT_GT(at(one), 0) << "the field and its start dot come first";
  EXPECT_EQ(at(two), at(one) + 1) << "one line a step";
  EXPECT_EQ(at(all), at(two) + 1) << "one line a step";
  EXPECT_EQ(program.Stop(), 0);
}

}  // namespace
