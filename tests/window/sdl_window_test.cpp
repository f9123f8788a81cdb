// The window backend itself. On SDL's dummy video driver and with no audio device, a refused move
// sounds its tone (silently) and the game goes on to its message, and a close arriving in the
// middle of a delay ends the program at once with code 0. Without a display a program fails.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/forwarding_backend.h"
#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/runtime/run_program.h"
#include "programs/gridpaint/painter.h"
#include "programs/hanoi/game.h"

namespace {

using Clock = std::chrono::steady_clock;

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
}

// Passes every call to the window backend and plays the learner on the program's own thread:
// it types into SDL's event queue at the points of the game it waits for, so nothing depends on
// how fast the machine is. A game that never gets there is closed after 15 s (it takes 2 to 4).
class Learner final : public kit::ForwardingBackend {
 public:
  Learner(kit::SdlBackend& window, const hanoi::Hanoi& game)
      : ForwardingBackend(window), window_(window), game_(game) {}

  std::vector<unsigned> tones;
  bool closed = false;
  bool gaveUp = false;
  Clock::time_point closedAt;

  void Sleep(uint32_t ms) override {
    // The refused move's message shows for 700 ms: the window is closed right at its start.
    if (ms == 700 && !tones.empty() && !closed) {
      closed = true;
      closedAt = Clock::now();
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    window_.Sleep(ms);
  }
  void Poll(kit::PollKind kind) override {
    Act();
    window_.Poll(kind);
  }
  void WaitForKey() override {
    Act();
    window_.WaitForKey();
  }
  void Tone(unsigned hz) override {
    window_.Tone(hz);
    if (hz != 0) tones.push_back(hz);
  }

 private:
  void Act() {
    if (!closed && Clock::now() > deadline_) {
      closed = gaveUp = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    if (step_ == 0 && game_.DiscCount == 0) {
      PushText("3");  // three discs
      step_ = 1;
    } else if (step_ == 1 && game_.DiscCount == 3 && game_.Pegs[1].Count == 3) {
      PushText("1");  // the smallest disc to peg 2
      PushText("2");
      step_ = 2;
    } else if (step_ == 2 && game_.Pegs[2].Count == 1) {
      PushText("1");  // the next one onto it: refused
      PushText("2");
      step_ = 3;
    }
  }

  kit::SdlBackend& window_;
  const hanoi::Hanoi& game_;
  int step_ = 0;
  Clock::time_point deadline_ = Clock::now() + std::chrono::seconds(15);
};

TEST(SdlWindow, NoAudioDeviceAndACloseDuringADelay) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);           // chosen on purpose, so the backend accepts it
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);  // opening the speaker fails
  kit::SdlBackend window("hanoi");
  hanoi::Hanoi game;
  Learner learner(window, game);
  const int code = kit::RunProgram(learner, [&] { game.Run(); });
  const Clock::time_point ended = Clock::now();

  EXPECT_EQ(code, 0);
  ASSERT_TRUE(learner.closed) << "the program ended before the window was closed";
  ASSERT_FALSE(learner.gaveUp) << "the game did not reach the refused move within 15 s";
  EXPECT_LT(ended - learner.closedAt, std::chrono::milliseconds(300)) << "the close waited for the delay";
  EXPECT_EQ(learner.tones, std::vector<unsigned>{170});
  EXPECT_EQ(game.Pegs[2].Count, 1) << "the first move did not happen";
  EXPECT_EQ(game.Pegs[1].Count, 2) << "the refused move moved a disc";
  // The refused move's message is on the screen: the game went on past the silent tone.
  int red = 0;
  for (int x = 275; x < 275 + 12 * 8; ++x) {
    for (int y = 433; y < 441; ++y) red += kit::Screen().At(x, y) == 4;
  }
  EXPECT_GT(red, 0);
}

// With no X display to reach, opening the window fails and the program's first drawing ends it
// with code 1. (The X11 driver is named so that SDL cannot reach for the console's screen.)
TEST(SdlWindow, NoDisplayEndsTheProgramWithCodeOne) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  kit::SdlBackend window("gridpaint");
  gridpaint::Painter painter;
  testing::internal::CaptureStderr();
  const int code = kit::RunProgram(window, [&] { painter.Run(); });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(errors.find("Graphics error"), std::string::npos) << errors;
}

}  // namespace
