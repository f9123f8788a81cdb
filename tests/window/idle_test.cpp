// The window on the clock loop (SDL's dummy video driver, no display needed): how long its polls
// wait when nothing comes (a loop that polls back to back must not spin a core, also not with a
// click that the loop never reads, and it wakes less often once it has rested for half a second),
// and the window's keys for the clock reaching it. The loop itself is tested on a fake clock.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "kit/platforms/sdl/sdl_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

int PollsIn(kit::SdlBackend& window, kit::PollKind kind, std::chrono::milliseconds span) {
  int polls = 0;
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    window.Poll(kind);
    ++polls;
  }
  return polls;
}

void PushKey(SDL_Scancode key, uint16_t mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

std::string WindowTitle() {
  for (Uint32 id = 1; id < 100; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(w);
  }
  return {};
}

void PushClick() {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  }
}

class WindowIdle : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string reason;
    ASSERT_TRUE(window_.OpenScreen(reason)) << reason;
  }
  kit::SdlBackend window_{"idle"};
};

TEST_F(WindowIdle, AClickTheLoopNeverReadsDoesNotMakeItSpin) {
  PushClick();
  // Waiting 10 ms a poll makes about 30 polls in 300 ms; spinning makes thousands.
  EXPECT_LT(PollsIn(window_, kit::PollKind::Keyboard, std::chrono::milliseconds(300)), 100);
  // The pointer's own poll takes the click at once: down, then up.
  window_.Poll(kit::PollKind::Pointer);
  EXPECT_EQ(window_.ReadPointer().buttons, 1u);
  EXPECT_EQ(window_.ReadPointer().buttons, 0u);
}

TEST_F(WindowIdle, AfterHalfASecondOfRestPollsWaitLonger) {
  PollsIn(window_, kit::PollKind::Pointer, std::chrono::milliseconds(600));
  // At 50 ms a wait, a second at rest makes about 20 polls; at 10 ms, about 100 (and the clock
  // below about 50).
  EXPECT_LT(PollsIn(window_, kit::PollKind::Pointer, std::chrono::milliseconds(1000)), 50);
  // A loop that times itself by the clock keeps the short wait.
  EXPECT_GT(PollsIn(window_, kit::PollKind::Clock, std::chrono::milliseconds(500)), 15);
}

// A smoke check of the wiring alone: Ctrl+Minus twice makes a delay take four times as long, and
// the title says so; Pause holds the program, its time standing, until Pause comes again.
TEST_F(WindowIdle, TheClocksKeysReachTheProgramsClock) {
  PushKey(SDL_SCANCODE_MINUS, KMOD_LCTRL);
  PushKey(SDL_SCANCODE_MINUS, KMOD_LCTRL);
  window_.Poll(kit::PollKind::Keyboard);
  EXPECT_TRUE(WindowTitle().ends_with("idle - ×¼")) << WindowTitle();
  uint64_t before = window_.Millis();
  auto start = Clock::now();
  window_.Sleep(100);
  // Less by what a quarter of a millisecond of the program's time may have gone by already.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(390));
  EXPECT_GE(window_.Millis() - before, 100u);

  PushKey(SDL_SCANCODE_PAUSE, KMOD_NONE);
  std::thread resume([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PushKey(SDL_SCANCODE_PAUSE, KMOD_NONE);
  });
  before = window_.Millis();
  start = Clock::now();
  window_.Sleep(10);
  resume.join();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_LT(window_.Millis() - before, 100u) << "the program's time stood in the pause";
}

}  // namespace
