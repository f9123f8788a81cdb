// The real window programs on a virtual X screen with no window manager, as in a kiosk session
// started by xinit: the screen must show exactly the replay tool's picture of the same keys and
// clicks, placed and scaled by the window's own rule, with black around it.
#include "tests/window/virtual_screen.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "kit/backends/argb_frame.h"
#include "kit/backends/sharp_scale.h"
#include "programs/programs.h"
#include "tests/support/kept_pictures.h"
#include "tests/support/screen_test.h"

namespace {

using window_test::RunningProgram;
using window_test::VirtualScreen;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kWait(10);  // for the program to show what a wait wants

Clock::time_point Soon() { return Clock::now() + kWait; }

// A test's own end for all its waits together, well before CTest's limit, for a test with many:
// a program that never shows what they wait for fails each of them with what it shows instead.
class Deadline {
 public:
  explicit Deadline(std::chrono::seconds total) : end_(Clock::now() + total) {}
  // One wait's end: after its usual time, or at the test's end when that comes first.
  Clock::time_point ForAWait(std::chrono::seconds usual = kWait) const { return std::min(Clock::now() + usual, end_); }

 private:
  Clock::time_point end_;
};

// The replay tool's picture at the end of script, with --seed when given.
kit::Framebuffer ReplayPicture(const char* program, const std::string& script,
                               std::optional<uint32_t> seed = std::nullopt) {
  kit::HeadlessOptions options;
  options.seed = seed;
  return screen_test::RunScript(replay::FindProgram(program), script, options).result.screen;
}

// The whole screen as the window must show it: black, and the picture scaled into r.
std::vector<uint32_t> ExpectedScreen(const kit::Framebuffer& frame, int width, int height, const kit::PictureRect& r) {
  std::vector<uint32_t> argb(static_cast<size_t>(kit::kScreenWidth * kit::kScreenHeight));
  kit::FrameToArgb(frame, argb.data());
  std::vector<uint32_t> out(static_cast<size_t>(width * height), 0);
  kit::SharpScaler scaler;
  scaler.Scale(argb.data(), r.w, r.h, out.data() + static_cast<ptrdiff_t>(r.y) * width + r.x, width);
  for (uint32_t& p : out) p &= 0xFFFFFFu;
  return out;
}

// Where the pointer is shown, the screen differs from the replay tool's picture (which has no
// pointer) inside one box of the arrow's size, wherever the pointer is.
enum class Pointer { Hidden, Shown };
constexpr int kArrowBoxWidth = 24, kArrowBoxHeight = 36;

// Waits until the screen shows expected; the differences that remain at until, and where the two
// screens are kept to be looked at.
std::string DifferencesAfterWaiting(VirtualScreen& screen, const std::vector<uint32_t>& expected, int width, int height,
                                    Pointer pointer = Pointer::Hidden, Clock::time_point until = Soon()) {
  for (;;) {
    const std::vector<uint32_t> shown = screen.Grab(0, 0, width, height);
    int count = 0, x1 = width, y1 = height, x2 = -1, y2 = -1;
    std::ostringstream first;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y * width + x);
        if (shown[i] == expected[i]) continue;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
        if (++count <= 3) {
          first << " (" << x << "," << y << ") " << std::hex << shown[i] << " not " << expected[i] << std::dec;
        }
      }
    }
    // With the pointer shown, the arrow must be there too: the program has got to its loop.
    const bool done =
        pointer == Pointer::Hidden ? count == 0 : count > 0 && x2 - x1 < kArrowBoxWidth && y2 - y1 < kArrowBoxHeight;
    if (done) return {};
    if (Clock::now() > until) {
      return std::to_string(count) + " pixels differ within (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" +
             std::to_string(x2) + "," + std::to_string(y2) + "):" + first.str() + "\n" +
             screen_test::KeepPictures("screen", width, height, shown, expected);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

// Waits until the program's window has the place and size given; what it has in the end.
std::vector<int> WindowAfterWaiting(VirtualScreen& screen, const std::vector<int>& wanted,
                                    Clock::time_point until = Soon()) {
  for (;;) {
    const window_test::Geometry g = screen.WindowGeometry();
    std::vector<int> now{g.x, g.y, g.w, g.h};
    if (now == wanted || Clock::now() > until) return now;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Waits until the pointer is where the program put it (the mouse driver's reset, a move), so that
// a click made next is not moved by it.
std::pair<int, int> PointerAfterWaiting(VirtualScreen& screen, std::pair<int, int> wanted,
                                        Clock::time_point until = Soon()) {
  for (;;) {
    const std::pair<int, int> now = screen.PointerPosition();
    if (now == wanted || Clock::now() > until) return now;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Waits until the program's window is there and shows a picture, so that keys reach it.
bool WaitForWindow(VirtualScreen& screen, int width, int height, Clock::time_point until) {
  while (Clock::now() < until) {
    if (!screen.WindowTitle().empty()) {
      for (const uint32_t p : screen.Grab(0, 0, width, height)) {
        if (p != 0) return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Keys typed as on a keyboard: letters, the keypad's arrows with Num Lock off, the program's own
// Russian layout (shown in the title), on a screen the picture fills exactly.
TEST(VirtualScreen, PenplotInAKioskAt640x480) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  RunningProgram program(PENPLOT_PATH, screen->Name());
  ASSERT_TRUE(program.Started());
  const kit::PictureRect whole{0, 0, 640, 480};
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("penplot", ""), 640, 480, whole), 640, 480),
            "")
      << "the first picture";
  EXPECT_EQ(screen->WindowTitle(), "Графопостроитель");

  for (const char* key : {"u", "KP_Right", "r", "KP_Right", "d", "KP_Right"}) screen->Key(key);
  screen->KeyDown("Control_R", true);
  screen->Key("Shift_R");
  screen->KeyDown("Control_R", false);
  for (const char* key : {"u", "KP_Right"}) screen->Key(key);  // г, which penplot takes as U
  const std::string script = "key u Right r Right d Right г Right\n";
  EXPECT_EQ(
      DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("penplot", script), 640, 480, whole), 640, 480),
      "");
  EXPECT_EQ(screen->WindowTitle(), "Графопостроитель - РУС");
  screen->KeyDown("Control_L", true);
  screen->Key("Shift_L");
  screen->KeyDown("Control_L", false);
  screen->Key("Return");
  EXPECT_EQ(DifferencesAfterWaiting(
                *screen, ExpectedScreen(ReplayPicture("penplot", script + "key Enter\n"), 640, 480, whole), 640, 480),
            "");
  EXPECT_EQ(screen->WindowTitle(), "Графопостроитель");
  EXPECT_EQ(program.Stop(), 0);
}

// On the most common school screen: the picture sharp at 1024x768 in the middle, a keypad digit,
// clicks made in one go (press and release between two polls) on the pegs, then a window, resized,
// full screen again, and the window back at its size.
TEST(VirtualScreen, HanoiOnALaptopScreenWithQuickClicksAWindowAndBack) {
  std::string reason;
  auto screen = VirtualScreen::Start(1366, 768, reason);
  if (!screen) GTEST_SKIP() << reason;
  // Its many waits end by 30 s in all: some 5 s with the sanitizers.
  const Deadline deadline(std::chrono::seconds(30));
  RunningProgram program(HANOI_PATH, screen->Name());
  ASSERT_TRUE(program.Started());
  const kit::PictureRect full = kit::FitPicture(1366, 768, false);
  ASSERT_EQ(full, (kit::PictureRect{171, 0, 1024, 768}));
  auto toScreen = [](const kit::PictureRect& r, int x, int y) {
    return std::pair{r.x + kit::ScaleAxis(640, r.w).FirstOutputOf(x), r.y + kit::ScaleAxis(480, r.h).FirstOutputOf(y)};
  };

  ASSERT_TRUE(WaitForWindow(*screen, 1366, 768, deadline.ForAWait(std::chrono::seconds(15))));
  // The number of discs from the keypad, Num Lock on.
  screen->Key("Num_Lock");
  screen->Key("KP_3");
  screen->Key("Num_Lock");
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("hanoi", "key 3\n"), 1366, 768, full), 1366,
                                    768, Pointer::Shown, deadline.ForAWait()),
            "");

  // The game puts the pointer at (320, 80) as it starts.
  EXPECT_EQ(PointerAfterWaiting(*screen, toScreen(full, 320, 80), deadline.ForAWait()), toScreen(full, 320, 80));
  auto [p1x, p1y] = toScreen(full, 160, 250);
  auto [p3x, p3y] = toScreen(full, 480, 250);
  screen->Click(p1x, p1y);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  screen->Click(p3x, p3y);
  const std::string moved = "key 3\nmouse 160 250\ndown\nup\nmouse 480 250\ndown\nup\n";
  const kit::Framebuffer afterMove = ReplayPicture("hanoi", moved);
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(afterMove, 1366, 768, full), 1366, 768, Pointer::Shown,
                                    deadline.ForAWait()),
            "")
      << "the two quick clicks did not make the move";

  // Alt+Enter: a window of the picture's own size in the middle of the screen.
  screen->KeyDown("Alt_L", true);
  screen->Key("Return");
  screen->KeyDown("Alt_L", false);
  const kit::PictureRect window{363, 144, 640, 480};
  EXPECT_EQ(WindowAfterWaiting(*screen, {363, 144, 640, 480}, deadline.ForAWait()),
            (std::vector<int>{363, 144, 640, 480}));
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(afterMove, 1366, 768, window), 1366, 768, Pointer::Shown,
                                    deadline.ForAWait()),
            "");

  // Made larger, the window shows the picture sharp at its new size.
  screen->ResizeWindow(800, 600);
  const kit::PictureRect larger{363, 144, 800, 600};
  EXPECT_EQ(WindowAfterWaiting(*screen, {363, 144, 800, 600}, deadline.ForAWait()),
            (std::vector<int>{363, 144, 800, 600}));
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(afterMove, 1366, 768, larger), 1366, 768, Pointer::Shown,
                                    deadline.ForAWait()),
            "");

  screen->KeyDown("Alt_L", true);
  screen->Key("Return");
  screen->KeyDown("Alt_L", false);
  EXPECT_EQ(WindowAfterWaiting(*screen, {0, 0, 1366, 768}, deadline.ForAWait()), (std::vector<int>{0, 0, 1366, 768}));
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(afterMove, 1366, 768, full), 1366, 768, Pointer::Shown,
                                    deadline.ForAWait()),
            "")
      << "back to full screen";

  // And back to the window as it was left.
  screen->KeyDown("Alt_L", true);
  screen->Key("Return");
  screen->KeyDown("Alt_L", false);
  EXPECT_EQ(WindowAfterWaiting(*screen, {363, 144, 800, 600}, deadline.ForAWait()),
            (std::vector<int>{363, 144, 800, 600}));
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(afterMove, 1366, 768, larger), 1366, 768, Pointer::Shown,
                                    deadline.ForAWait()),
            "")
      << "the window keeps its size";
  EXPECT_EQ(program.Stop(), 0);
}

// A file manager opens a saved session as `hanoi FILE`: the game goes on from it as with --open,
// and says so; a second session on the command line is refused before any window opens.
TEST(VirtualScreen, HanoiGoesOnWithASessionFileGivenAlone) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  const std::string saved = "# replay hanoi --seed 5\nkey 3\nwait 500\nkey 1 3\nwait 3000\n";
  const std::string path = testing::TempDir() + "pupil-" + std::to_string(::getpid()) + ".replay";
  std::ofstream(path) << saved;
  RunningProgram twice(HANOI_PATH, screen->Name(), {path, path});
  EXPECT_EQ(twice.WaitForExit(10000), 2);
  RunningProgram program(HANOI_PATH, screen->Name(), {path});
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("hanoi", saved), 640, 480, {0, 0, 640, 480}),
                                    640, 480, Pointer::Shown),
            "");
  screen->Key("1");
  screen->Key("2");
  EXPECT_EQ(
      DifferencesAfterWaiting(
          *screen, ExpectedScreen(ReplayPicture("hanoi", saved + "key 1 2\nwait 3000\n"), 640, 480, {0, 0, 640, 480}),
          640, 480, Pointer::Shown),
      "")
      << "it goes on live";
  EXPECT_EQ(program.Stop(), 0);
  std::remove(path.c_str());
}

// --integer-scale keeps whole factors: on a 1366x768 screen the picture stays 640x480, unscaled.
TEST(VirtualScreen, IntegerScaleKeepsWholeFactors) {
  std::string reason;
  auto screen = VirtualScreen::Start(1366, 768, reason);
  if (!screen) GTEST_SKIP() << reason;
  RunningProgram wrong(PENPLOT_PATH, screen->Name(), {"--integer-scales"});
  EXPECT_EQ(wrong.WaitForExit(10000), 2) << "an unknown option";
  RunningProgram program(PENPLOT_PATH, screen->Name(), {"--integer-scale"});
  ASSERT_TRUE(program.Started());
  const kit::PictureRect middle{363, 144, 640, 480};
  EXPECT_EQ(
      DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("penplot", ""), 1366, 768, middle), 1366, 768), "");
  EXPECT_EQ(program.Stop(), 0);
}

// plusminus reads only the mouse: one quick click on its Exit button ends it.
TEST(VirtualScreen, PlusminusEndsAtAQuickClickOnExit) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  RunningProgram program(PLUSMINUS_PATH, screen->Name());
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("plusminus", ""), 640, 480, {0, 0, 640, 480}),
                                    640, 480, Pointer::Shown),
            "");
  screen->Click(512, 420);
  EXPECT_EQ(program.WaitForExit(10000), 0);
}

// flowtrace draws its tasks from the variant given, or from one drawn from 1 to 9999, and its
// title says which, and which task of the mode it shows: the tasks are those of the replay tool's
// --seed of that number.
TEST(VirtualScreen, FlowtraceTasksComeFromTheVariantInItsTitle) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  const kit::PictureRect whole{0, 0, 640, 480};
  const std::string mode = "key Down Down Enter\n";  // branching tasks of a random layout
  for (const bool given : {true, false}) {
    RunningProgram program(FLOWTRACE_PATH, screen->Name(),
                           given ? std::vector<std::string>{"--variant", "4242"} : std::vector<std::string>{});
    ASSERT_TRUE(program.Started());
    std::smatch match;
    std::string title;
    const std::regex shown("Блок-схемы - вариант ([0-9]+)");
    for (int i = 0; i < 500 && !std::regex_match(title, match, shown); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      title = screen->WindowTitle();
    }
    ASSERT_TRUE(std::regex_match(title, match, shown)) << title;
    const uint32_t variant = static_cast<uint32_t>(std::stoul(match[1]));
    if (given) {
      EXPECT_EQ(variant, 4242u);
    } else {
      EXPECT_GE(variant, 1u);
      EXPECT_LE(variant, 9999u);
    }
    for (const char* key : {"Down", "Down", "Return"}) screen->Key(key);
    EXPECT_EQ(
        DifferencesAfterWaiting(*screen, ExpectedScreen(ReplayPicture("flowtrace", mode, variant), 640, 480, whole),
                                640, 480, Pointer::Shown),
        "")
        << "variant " << variant;
    // The title names the task shown in its mode too, so that a worksheet's task can be found.
    for (const int task : {1, 2}) {
      const std::string named =
          "Блок-схемы - вариант " + std::to_string(variant) + " · задание " + std::to_string(task);
      for (int i = 0; i < 500 && screen->WindowTitle() != named; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      EXPECT_EQ(screen->WindowTitle(), named);
      screen->Key("Return");  // a new task
    }
    EXPECT_EQ(program.Stop(), 0);
  }
}

}  // namespace
