// What a projector shows of the window in full screen, where the title is hidden, on SDL's dummy
// video driver (whose window is a surface the test reads) and its disk audio driver (which writes
// what would sound to a file, at the pace it would sound): a pause is silent and stays marked in
// the picture's corner after its notice has gone, the variant is told at the start, and a task's
// target is shown over the picture from Ctrl+T to the next key.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/platforms/sdl/task_target.h"
#include "kit/session/recorder.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "programs/programs.h"
#include "tests/window/layer_shot.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kDisplayW = 1024, kDisplayH = 768;  // the dummy driver's display

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 100; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

void PushKey(SDL_Scancode key, uint16_t mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

class WindowProjector : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sound_.c_str(), 1);
    for (int y = 0; y < kit::kScreenHeight; ++y) {
      for (int x = 0; x < kit::kScreenWidth; ++x) frame_.Set(x, y, static_cast<uint8_t>(1 + (x / 64 + y / 48) % 15));
    }
  }
  void TearDown() override { fs::remove(sound_); }

  void Open() {
    std::string reason;
    ASSERT_TRUE(window_.OpenScreen(reason)) << reason;
    window_.Present(frame_);
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    surface_ = SDL_GetWindowSurface(window);
    ASSERT_NE(surface_, nullptr);
    ASSERT_EQ(surface_->w, kDisplayW);
    ASSERT_EQ(surface_->h, kDisplayH);
    ASSERT_EQ(SDL_BYTESPERPIXEL(surface_->format->format), 4);
  }
  // How many pixels the window shows other than the picture with these overlays.
  int Wrong(const window_test::Overlays& overlays) const {
    const std::vector<uint32_t> shown =
        window_test::SurfacePixels(surface_->pixels, surface_->pitch, kDisplayW, kDisplayH);
    const std::vector<uint32_t> expected = window_test::LayerShot(kDisplayW, kDisplayH, frame_, overlays);
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
    return wrong;
  }
  size_t SoundSize() const { return fs::exists(sound_) ? static_cast<size_t>(fs::file_size(sound_)) : 0; }

  fs::path sound_ = fs::temp_directory_path() / ("projector_sound_" + std::to_string(::getpid()) + ".raw");
  kit::Framebuffer frame_;
  kit::SdlBackend window_{"projector"};
  SDL_Surface* surface_ = nullptr;
};

// Whether any sample written from byte from up to byte to sounds.
bool Sounds(const std::string& samples, size_t from, size_t to) {
  return std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size())),
                     samples.begin() + static_cast<std::ptrdiff_t>(std::min(to, samples.size())),
                     [](char c) { return c != 0; });
}

// hanoi's buzz goes on in a pause unless the window silences it. While paused the notice says so
// for a moment, and a mark stays in the picture's corner after it has gone; going on, the mark goes
// and the tone sounds again.
TEST_F(WindowProjector, APauseIsSilentAndStaysMarked) {
  Open();
  window_.Tone(170);
  window_.Sleep(200);
  PushKey(SDL_SCANCODE_PAUSE);
  window_.Poll(kit::PollKind::Keyboard);  // takes the key; the program is held at its next call
  const size_t beforePause = SoundSize();
  EXPECT_EQ(Wrong({.notice = "пауза", .mark = "пауза"}), 0) << "the notice and the mark";

  size_t from = 0, to = 0;
  int wrongLater = -1;
  std::thread teacher([&] {
    // What was buffered before the pause has reached the file by then.
    std::this_thread::sleep_for(300ms);
    from = SoundSize();
    std::this_thread::sleep_for(3200ms);  // the notice has gone after 3 s
    to = SoundSize();
    // The window is held in the pause, idle: what it shows holds still.
    wrongLater = Wrong({.mark = "пауза"});
    PushKey(SDL_SCANCODE_PAUSE);
  });
  window_.Sleep(10);  // held until the teacher goes on
  teacher.join();
  EXPECT_EQ(wrongLater, 0) << "the mark alone, once the notice has gone";
  EXPECT_EQ(Wrong({.notice = "обычная скорость"}), 0) << "going on: no mark";
  window_.Sleep(300);
  window_.Tone(0);
  const size_t after = SoundSize();

  std::ifstream in(sound_, std::ios::binary);
  const std::string samples{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(to, from) << "the audio driver wrote nothing in the pause";
  EXPECT_TRUE(Sounds(samples, 0, beforePause)) << "no tone before the pause";
  EXPECT_FALSE(Sounds(samples, from, to)) << "the tone went on in the pause";
  EXPECT_TRUE(Sounds(samples, to, after)) << "no tone after the pause";
}

// flowtrace's start names its variant over the picture too.
TEST_F(WindowProjector, TheVariantIsToldAtTheStart) {
  window_.ShowVariant(1234);  // as a session starts, before the program opens the window
  Open();
  EXPECT_EQ(Wrong({.notice = "вариант 1234"}), 0);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(TheWindow())), "projector - вариант 1234");
}

// On a 4:3 screen, Ctrl+T shows the task's target over the picture until the next key, which the
// program then gets as usual; Ctrl+T itself it never gets, and a recording made meanwhile holds the
// key alone.
TEST_F(WindowProjector, CtrlTShowsTheTargetUntilTheNextKeyAndNoRecordingHasIt) {
  const kit::session::Task task = *kit::session::FindTask("penplot", "stairs");
  const kit::Framebuffer screen = *kit::session::TaskScreen(task, replay::FindProgram("penplot"));
  const kit::PictureRect field = kit::session::TaskField("penplot");
  const kit::sdl::TargetSource target = kit::sdl::MakeTargetSource(screen, field, kit::session::TaskTitle(task));
  window_.SetTaskTarget(screen, field, kit::session::TaskTitle(task));
  Open();
  kit::session::TextSink sink;
  kit::session::RecordingBackend recorder(window_, "penplot", sink);
  const std::string head = sink.Text();
  recorder.Poll(kit::PollKind::Keyboard);
  EXPECT_EQ(Wrong({}), 0) << "no margin, and not asked for: the picture alone";
  PushKey(SDL_SCANCODE_T, KMOD_LCTRL);
  recorder.Sleep(40);  // shown once due
  EXPECT_EQ(Wrong({.target = &target, .targetOver = true}), 0) << "Ctrl+T: over the picture";
  EXPECT_TRUE(window_.Keys().empty()) << "Ctrl+T reached the program";
  PushKey(SDL_SCANCODE_RETURN);
  recorder.Sleep(40);
  EXPECT_EQ(Wrong({}), 0) << "the next key: gone";
  ASSERT_EQ(window_.Keys().size(), 1u);
  EXPECT_EQ(window_.Keys().front(), 13) << "the next key goes to the program";
  window_.Keys().clear();
  recorder.Sleep(10);
  const std::string lines = sink.Text().substr(head.size());
  EXPECT_NE(lines.find("key Enter\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("key Enter\n"), lines.rfind("key ")) << "a key besides Enter: " << lines;
}

}  // namespace
