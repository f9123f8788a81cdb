// The program's clock in the teacher's hand, in the real window on a virtual X screen: hanoi's
// glide at a quarter of the speed, paused mid-glide and stepped frame by frame, a key typed in the
// pause, and the session recorded meanwhile replaying to the same picture at the normal pace.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

// The rows the discs travel in; the screen is the picture itself (640x480, unscaled), and the pointer
// is kept in the corner below them.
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

bool TitleEndsWith(VirtualScreen& screen, const std::string& end) {
  const auto deadline = Clock::now() + 5s;
  while (Clock::now() < deadline) {
    if (screen.WindowTitle().ends_with(end)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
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

kit::Framebuffer Replayed(const std::string& script) {
  return screen_test::RunScript(replay::FindProgram("hanoi"), script).result.screen;
}

// Every frame of a move: the glide shows each for 20 ms of the program's time.
std::vector<Band> FramesOf(const std::string& before, const std::string& move) {
  std::string script = before + move + "wait 10\nsnap 0.png\n";
  constexpr int kFrames = 120;
  for (int i = 1; i < kFrames; ++i) script += "wait 20\nsnap " + std::to_string(i) + ".png\n";
  const screen_test::ScriptRun run = screen_test::RunScript(replay::FindProgram("hanoi"), script);
  std::vector<Band> frames;
  frames.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) frames.push_back(BandOf(run.Shot(std::to_string(i) + ".png")));
  return frames;
}

int FrameIndex(const std::vector<Band>& frames, const Band& band) {
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i] == band) return static_cast<int>(i);
  }
  return -1;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WindowTime, HanoiSlowedPausedMidGlideSteppedAndRecordedInProgramTime) {
  std::string reason;
  auto screen = VirtualScreen::Start(640, 480, reason);
  if (!screen) GTEST_SKIP() << reason;
  const auto record = std::filesystem::temp_directory_path() / ("time_" + std::to_string(::getpid()) + ".replay");
  const auto sessionStart = Clock::now();
  window_test::RunningProgram program(HANOI_PATH, screen->Name(), {"--record", record.string()});
  ASSERT_TRUE(program.Started());

  const std::string discs = "key 3\n", first = discs + "key 1 2\n", second = first + "key 2 1\n";
  const std::string last = second + "key 1 3\n";
  for (const auto deadline = Clock::now() + 15s; screen->WindowTitle().empty() && Clock::now() < deadline;) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(TitleEndsWith(*screen, "Ханойская башня"));
  std::this_thread::sleep_for(300ms);
  screen->Key("3");
  // The game puts the pointer over the glide as it starts; it goes to the corner.
  for (const auto deadline = Clock::now() + 10s; screen->PointerPosition() != std::pair{320, 80};) {
    ASSERT_LT(Clock::now(), deadline) << "the game did not start";
    std::this_thread::sleep_for(10ms);
  }
  screen->MovePointer(639, 479);
  ASSERT_GE(MsUntilShown(*screen, BandOf(Replayed(discs)), 10s), 0) << "the discs";

  // The same glide, mirrored, at the normal speed and at a quarter.
  screen->Key("1");
  screen->Key("2");
  const long normal = MsUntilShown(*screen, BandOf(Replayed(first)), 10s);
  ASSERT_GT(normal, 0);
  WithCtrl(*screen, "minus", 2);
  EXPECT_TRUE(TitleEndsWith(*screen, "Ханойская башня - ×¼")) << screen->WindowTitle();
  screen->Key("2");
  screen->Key("1");
  const long quarter = MsUntilShown(*screen, BandOf(Replayed(second)), 20s);
  ASSERT_GT(quarter, 0);
  // The glide's own length in the program's time, from the runner's frames.
  const std::vector<Band> mirrored = FramesOf(first, "key 2 1\n");
  const int lastFrame = FrameIndex(mirrored, BandOf(Replayed(second)));
  ASSERT_GT(lastFrame, 0);
  const double glide = 10.0 + 20.0 * lastFrame;
  const double ratio = static_cast<double>(quarter) / static_cast<double>(normal);
  // A machine too busy to keep the normal pace (a sanitizer build on a loaded CI runner) makes the
  // normal glide longer than its own time; only then is the ratio judged against that time instead.
  if (static_cast<double>(normal) < 1.25 * glide) {
    EXPECT_GT(ratio, 3.4) << normal << " ms, then " << quarter;
  } else {
    EXPECT_GT(static_cast<double>(quarter), 3.6 * glide) << normal << " ms, then " << quarter << "; glide " << glide;
  }
  EXPECT_LT(ratio, 4.6) << normal << " ms, then " << quarter;

  // Paused mid-glide, the picture holds; a key typed now waits; a step shows the next frame.
  const std::vector<Band> frames = FramesOf(second, "key 1 3\n");
  screen->Key("1");
  screen->Key("3");
  std::this_thread::sleep_for(1500ms);
  screen->Key("Pause");
  EXPECT_TRUE(TitleEndsWith(*screen, "Ханойская башня - пауза")) << screen->WindowTitle();
  std::this_thread::sleep_for(200ms);
  const Band held = BandShown(*screen);
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(BandShown(*screen) == held) << "the picture moved in the pause";
  const int k = FrameIndex(frames, held);
  ASSERT_GT(k, 0) << "the paused picture is no frame of the glide";
  ASSERT_LT(k, static_cast<int>(frames.size()) - 2);
  screen->Key("1");
  for (int step = 1; step <= 2; ++step) {
    WithCtrl(*screen, "period");
    EXPECT_GE(MsUntilShown(*screen, frames[static_cast<size_t>(k + step)], 2s), 0) << "step " << step;
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(BandShown(*screen) == frames[static_cast<size_t>(k + step)]) << "step " << step << " went on";
  }
  WithCtrl(*screen, "equal", 3);
  screen->Key("Pause");
  EXPECT_TRUE(TitleEndsWith(*screen, "Ханойская башня - ×2")) << screen->WindowTitle();
  const kit::Framebuffer end = Replayed(last + "key 1\n");
  EXPECT_GE(MsUntilShown(*screen, BandOf(end), 10s), 0) << "the move did not end";
  WithCtrl(*screen, "period");  // a step while running pauses; a window closed in a pause ends
  EXPECT_TRUE(TitleEndsWith(*screen, "Ханойская башня - пауза")) << screen->WindowTitle();
  EXPECT_EQ(program.Stop(), 0);
  const auto sessionMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sessionStart).count();

  // The recording: the program's keys only, its waits in the program's time, and the same end.
  const std::string script = ReadFile(record);
  std::filesystem::remove(record);
  std::istringstream lines(script);
  std::string line, keys;
  long waited = 0;
  while (std::getline(lines, line)) {
    if (line.starts_with("key ")) keys += line.substr(4) + " ";
    if (line.starts_with("wait ")) waited += std::stol(line.substr(5));
  }
  EXPECT_EQ(keys, "3 1 2 2 1 1 3 1 ") << script;
  EXPECT_LT(waited, sessionMs - 2000) << "over a second of pause and seconds of slow motion\n" << script;
  const auto header = kit::session::ReadSessionHeader(script);
  ASSERT_TRUE(header.has_value()) << script;
  kit::HeadlessOptions options;
  options.seed = header->seed;
  const auto replayed = screen_test::RunScript(replay::FindProgram("hanoi"), script, options);
  ASSERT_EQ(replayed.result.status, 0) << replayed.result.message;
  EXPECT_EQ(screen_test::CountDifferences(replayed.result.screen, end), 0)
      << screen_test::DescribeDifferences(replayed.result.screen, end) << "\n"
      << script;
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
