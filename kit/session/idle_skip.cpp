#include "kit/session/idle_skip.h"

#include <algorithm>

namespace kit::session {

void IdleSkip::Poll(PollKind kind) {
  headless_.Poll(kind);
  if (!skipping_ || kind == PollKind::Clock || !headless_.AtRest()) return Apart();
  const KitState& kit = State();
  const Seen now{.kind = kind,
                 .changes = kit.screen.changes,
                 .graphics = kit.graphics,
                 .mouse = kit.mouse,
                 .randSeed = kit.randSeed,
                 .glyphVariant = kit.glyphVariant,
                 .pointerVisible = headless_.PointerVisible()};
  const auto back = [this](size_t polls) -> const Seen& { return last_[(seen_ - polls) % last_.size()]; };
  if (loop_ != 0 && seen_ >= loop_ && back(loop_) == now) {
    ++alike_;
  } else {
    // The shortest loop the polls seen so far allow.
    loop_ = 0;
    alike_ = 0;
    for (size_t length = 1; length <= kLongestLoop && length <= seen_; ++length) {
      if (back(length) == now) {
        loop_ = length;
        alike_ = 1;
        break;
      }
    }
  }
  last_[seen_ % last_.size()] = now;
  ++seen_;
  if (alike_ < kAlikePolls) return;
  // Each poll of the loop takes a millisecond; a pass or two is left to play before the wait ends
  // (or the bound).
  const uint64_t until = std::min(headless_.NextDue(), bound_);
  if (until <= headless_.Now() + 2 * loop_) return;
  const uint64_t left = until - headless_.Now();
  const uint64_t skip = (left / loop_ - 1) * loop_;
  headless_.SkipAtRest(skip);
  skipped_ += skip;
}

bool IdleSkip::OpenScreen(std::string& reason) {
  Apart();
  return headless_.OpenScreen(reason);
}
void IdleSkip::Present(const Framebuffer& frame) {
  Apart();
  headless_.Present(frame);
}
uint64_t IdleSkip::Millis() {
  Apart();
  return headless_.Millis();
}
TimeOfDay IdleSkip::Clock() {
  Apart();
  return headless_.Clock();
}
void IdleSkip::Sleep(uint32_t ms) {
  Apart();
  headless_.Sleep(ms);
}
void IdleSkip::WaitForKey() {
  Apart();
  headless_.WaitForKey();
}
void IdleSkip::WarpPointer(int x, int y) {
  Apart();
  headless_.WarpPointer(x, y);
}
void IdleSkip::Tone(unsigned hz) {
  Apart();
  headless_.Tone(hz);
}
void IdleSkip::WriteConsole(std::string_view text, bool error) {
  Apart();
  headless_.WriteConsole(text, error);
}
std::string IdleSkip::ReadConsoleLine() {
  Apart();
  return headless_.ReadConsoleLine();
}
uint32_t IdleSkip::RandomSeed() {
  Apart();
  return headless_.RandomSeed();
}
void IdleSkip::Report(const Verdict& verdict) {
  Apart();
  headless_.Report(verdict);
}
void IdleSkip::ShowTask(int number) {
  Apart();
  headless_.ShowTask(number);
}

}  // namespace kit::session
