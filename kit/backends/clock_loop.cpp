#include "kit/backends/clock_loop.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace kit {

uint64_t LocalTimeOfDayMs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((static_cast<uint64_t>(local.tm_hour) * 60 + static_cast<uint64_t>(local.tm_min)) * 60 +
          static_cast<uint64_t>(local.tm_sec)) *
             1000 +
         static_cast<uint64_t>(ms);
}

ClockLoop::ClockLoop(ClockDriver& driver, IdleWaits idle, uint64_t dayStartMs)
    : driver_(driver), idle_(idle), clock_(driver.RealMs()), dayStartMs_(dayStartMs), lastActivity_(driver.RealMs()) {}

void ClockLoop::Restart() {
  clock_.Restart(Real());
  Sounding();
  driver_.ShowClock(clock_, ClockShown::kStart);
}

void ClockLoop::Control(ClockControl control, uint32_t changes) {
  const uint64_t now = Real();
  const bool wasPaused = clock_.Paused();
  switch (control) {
    case ClockControl::kSlower: clock_.Slower(now); break;
    case ClockControl::kFaster: clock_.Faster(now); break;
    case ClockControl::kPause: clock_.TogglePause(now); break;
    case ClockControl::kStep:
      clock_.Step(now);
      changesAtStep_ = changes;
      break;
  }
  Sounding();
  const bool stepInPause = control == ClockControl::kStep && wasPaused;
  driver_.ShowClock(clock_, stepInPause ? ClockShown::kStepped : ClockShown::kChanged);
}

void ClockLoop::Tone(unsigned hz) {
  tone_ = hz;
  Sounding();
}

// The program calls: the work it did since it came back is slowed as its delays are, and it may
// be stopped here (Hold).
void ClockLoop::Enter(bool stopPoint) {
  const uint64_t workEnd = clock_.WorkEnd(Real());
  for (uint64_t wait = 0; (wait = clock_.RealWait(workEnd, Real())) != 0 && wait != ProgramClock::kForever;) {
    driver_.Wait(wait, Waiting::kTime);
  }
  Hold(stopPoint);
}

// Where the program may be stopped: at the start of a delay or a wait for input, where a step
// ends (stopPoint), and in the middle of a delay. The input that comes meanwhile waits for it.
void ClockLoop::Hold(bool stopPoint) {
  if (stopPoint) clock_.StopPoint(Real());
  if (!clock_.Stopped()) return;
  Sounding();
  while (clock_.Stopped()) driver_.Wait(ProgramClock::kForever, Waiting::kResume);
  Sounding();
}

void ClockLoop::Sleep(uint32_t ms) {
  Enter(true);
  sleptSincePoll_ = true;
  const uint64_t end = clock_.Now(Real()) + ms;
  // A delay of none still gives the driver its turn (a page's browser).
  if (ms == 0) driver_.Wait(0, Waiting::kTime);
  for (;;) {
    const uint64_t wait = clock_.RealWait(end, Real());
    if (wait == 0) break;
    if (wait == ProgramClock::kForever) {
      Hold(false);
    } else {
      driver_.Wait(wait, Waiting::kTime);
    }
  }
  clock_.DelayEnded();
  clock_.Returned(Real());
}

void ClockLoop::Poll(PollKind kind) {
  // A busy loop on the clock is no stop for a step; it only waits out a pause.
  Enter(kind != PollKind::Clock);
  driver_.Wait(0, kind == PollKind::Clock ? Waiting::kClockPoll : Waiting::kPoll);
  const uint64_t now = Real();
  const bool justSlept = std::exchange(sleptSincePoll_, false);
  if (!driver_.News(kind) && !justSlept && now - lastPoll_ <= idle_.backToBackMs) {
    const bool resting = kind != PollKind::Clock && now - lastActivity_ > IdleWaits::kRestingAfterMs;
    driver_.Wait(resting ? idle_.restingMs : idle_.shortMs,
                 kind == PollKind::Clock ? Waiting::kClockPoll : Waiting::kPoll);
  }
  lastPoll_ = Real();
  clock_.Returned(lastPoll_);
}

void ClockLoop::WaitForKey() {
  Enter(true);
  driver_.Wait(0, Waiting::kKey);
  while (!driver_.News(PollKind::Keyboard)) {
    driver_.Wait(ProgramClock::kForever, Waiting::kKey);
    // Keys typed in a pause reach the program once it runs again; a step ends at this wait.
    Hold(true);
  }
  clock_.Returned(Real());
}

void ClockLoop::Drawing(uint32_t changes, const std::function<void()>& show) {
  if (!clock_.StepsByDrawing() || changes == changesAtStep_) return;
  clock_.DrawingStop(Real());
  show();
  Hold(false);
  clock_.Returned(Real());
}

}  // namespace kit
