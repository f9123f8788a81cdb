#include "kit/backends/program_clock.h"

#include <algorithm>
#include <iterator>

namespace kit {

void ProgramClock::Restart(uint64_t real) {
  Rebase(real);
  state_ = State::kRunning;
  speed_ = kNormal;
  Returned(real);
}

uint64_t ProgramClock::Now(uint64_t real) const {
  if (Stopped() || real <= realBase_) return base_;
  return base_ + (real - realBase_) * Quarters() / 4;
}

uint64_t ProgramClock::RealWait(uint64_t target, uint64_t real) const {
  if (Now(real) >= target) return 0;
  if (Stopped()) return kForever;
  // The first real moment whose program time has reached target.
  const uint64_t q = Quarters();
  // Rounds up because Now rounds down: at 8 quarters, a target 3 ms past base_ needs (12 + 7) / 8
  // = 2 real ms, as 1 would reach only 2.
  const uint64_t realNeeded = ((target - base_) * 4 + q - 1) / q;
  return realBase_ + realNeeded - real;
}

void ProgramClock::Rebase(uint64_t real) {
  base_ = Now(real);
  realBase_ = real;
}

void ProgramClock::StopPoint(uint64_t real) {
  if (state_ != State::kStepping) return;
  Rebase(real);
  state_ = State::kPaused;
}

void ProgramClock::DrawingStop(uint64_t real) {
  if (StepsByDrawing()) StopPoint(real);
}

void ProgramClock::Returned(uint64_t real) {
  returnedReal_ = real;
  returnedProgram_ = Now(real);
}

uint64_t ProgramClock::WorkEnd(uint64_t real) const {
  const uint64_t now = Now(real);
  if (Stopped() || speed_ >= kNormal || real <= returnedReal_) return now;
  // At the normal speed the work would have taken its real time of the program's.
  const uint64_t worked = real - returnedReal_;
  // At 1 quarter, 40 ms of work count as 40, not 10; longer than kMaxWorkMs, the work gets no such
  // credit.
  return worked <= kMaxWorkMs ? std::max(now, returnedProgram_ + worked) : now;
}

void ProgramClock::Slower(uint64_t real) {
  Rebase(real);
  if (speed_ > 0) --speed_;
}

void ProgramClock::Faster(uint64_t real) {
  Rebase(real);
  if (speed_ + 1 < std::size(kQuarters)) ++speed_;
}

void ProgramClock::TogglePause(uint64_t real) {
  Rebase(real);
  state_ = state_ == State::kRunning ? State::kPaused : State::kRunning;
}

void ProgramClock::Step(uint64_t real) {
  Rebase(real);
  // From running, the first step only pauses; the next runs until StopPoint pauses again.
  state_ = state_ == State::kRunning ? State::kPaused : State::kStepping;
  delayEnded_ = false;
}

namespace {
// The speeds by their quarters of real time, as a title or a bar shows them, and in words for a
// notice: the window draws its notices in a font that has no ¼, ½ or ×, and words read better from
// the back of a classroom.
constexpr const char* kSpeedMarks[] = {"×¼", "×½", "", "×2"};
constexpr const char* kSpeedWords[] = {"в 4 раза медленнее", "в 2 раза медленнее", "обычная скорость",
                                       "в 2 раза быстрее"};
constexpr const char* kPaused = "пауза";
}  // namespace

std::string ProgramClock::Label() const { return Paused() ? kPaused : kSpeedMarks[speed_]; }

std::string ProgramClock::Notice() const { return Paused() ? kPaused : kSpeedWords[speed_]; }

}  // namespace kit
