// How long the window's polls wait when nothing comes (SDL's dummy video driver, no display
// needed): a loop that polls back to back must not spin a core, also not with a click that the
// loop never reads, and it wakes less often once it has rested for half a second.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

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

}  // namespace
