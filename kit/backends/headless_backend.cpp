#include "kit/backends/headless_backend.h"

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {
// A loop that polls only the pointer does not take keys, and one that polls only the keyboard does
// not take pointer changes: after this many such polls that input no longer counts as pending.
// Loops that read the pointer several times per key poll (one read per hit area) must stay below it.
constexpr int kIgnoredAfterPolls = 32;
// A pointer change counts as taken once the program has read it and then done something else (a key
// or clock poll, a delay), so every hit test of one pass sees it; a loop that only reads the pointer
// has taken it after this many readings.
constexpr int kReadsInOnePass = 16;
// A program that never waits for input in an hour of its own time is stuck. Waiting is being at
// rest: blocked in ReadKey on an empty buffer, or polling with nothing left to take, so that a long
// `wait` over a polling loop runs to its end.
constexpr uint64_t kStallMs = 60 * 60 * 1000;
}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(options) {}

void HeadlessBackend::PressKey(uint8_t code) { keys_.push_back(code); }

void HeadlessBackend::MovePointer(int x, int y) {
  if (!options_.mouse) return;
  pointer_.x = x;
  pointer_.y = y;
  PointerChanged();
}

void HeadlessBackend::SetButtons(unsigned buttons) {
  if (!options_.mouse) return;
  buttons_.Set(buttons);
  pointer_.buttons = buttons_.Buttons();
  PointerChanged();
}

bool HeadlessBackend::OpenScreen(std::string& reason) {
  if (options_.display) return true;
  reason = "no display";
  return false;
}

void HeadlessBackend::Present(const Framebuffer&) { ++presents_; }

TimeOfDay HeadlessBackend::Clock() { return TimeOfDayAt(now_); }

void HeadlessBackend::PointerChanged() {
  pointerChange_ = PointerChange::kUnread;
  readsSinceChange_ = 0;
}

void HeadlessBackend::EndOfPass() {
  if (pointerChange_ == PointerChange::kRead) pointerChange_ = PointerChange::kTaken;
}

bool HeadlessBackend::Settled() const {
  const bool keysTaken = keys_.empty() || pointerPollsSinceKeyPoll_ >= kIgnoredAfterPolls;
  const bool pointerTaken = pointerChange_ == PointerChange::kTaken || keyPollsSincePointerPoll_ >= kIgnoredAfterPolls;
  return keysTaken && pointerTaken;
}

bool HeadlessBackend::AtRest() const {
  return keys_.empty() && pointerChange_ == PointerChange::kTaken && NextDue() != InputFeeder::kNever &&
         NextDue() > now_;
}

void HeadlessBackend::SkipAtRest(uint64_t ms) {
  now_ += ms;
  rested_ = now_;
}

// Lets the feeder act on every due time up to until, moving the clock to each.
void HeadlessBackend::RunDue(uint64_t until) {
  while (feeder_ != nullptr) {
    const uint64_t due = feeder_->NextDue();
    if (due == InputFeeder::kNever || due > until) return;
    now_ = std::max(now_, due);
    feeder_->OnDue(*this);
  }
}

void HeadlessBackend::Settle() {
  rested_ = now_;
  if (feeder_ == nullptr) return;
  if (feeder_->NextDue() != InputFeeder::kNever) return;  // a wait is running
  feeder_->OnSettled(*this);
  RunDue(now_);  // a `wait 0` started just now is over at once
}

void HeadlessBackend::Sleep(uint32_t ms) {
  EndOfPass();
  const uint64_t target = now_ + ms;
  RunDue(target);
  now_ = target;
  if (now_ - rested_ > kStallMs) throw HeadlessStalled{now_};
}

void HeadlessBackend::Poll(PollKind kind) {
  ++now_;
  if (kind != PollKind::Pointer) EndOfPass();
  if (kind == PollKind::Keyboard) {
    ++keyPollsSincePointerPoll_;
    pointerPollsSinceKeyPoll_ = 0;
  } else if (kind == PollKind::Pointer) {
    ++pointerPollsSinceKeyPoll_;
    keyPollsSincePointerPoll_ = 0;
  }
  RunDue(now_);
  if (kind != PollKind::Clock && Settled()) Settle();
  if (now_ - rested_ > kStallMs) throw HeadlessStalled{now_};
}

void HeadlessBackend::WaitForKey() {
  EndOfPass();
  while (keys_.empty()) {
    rested_ = now_;
    if (feeder_ == nullptr) throw HeadlessStalled{now_};
    const uint64_t due = feeder_->NextDue();
    if (due != InputFeeder::kNever) {
      // Time passes while the program is blocked; it takes each key before the next is due, even
      // when the next is due at once.
      now_ = std::max(now_, due);
      feeder_->OnDue(*this);
    } else {
      feeder_->OnSettled(*this);
    }
  }
}

PointerState HeadlessBackend::OnScreenPointer() const {
  PointerState p = pointer_;
  p.x = std::clamp(p.x, 0, kScreenWidth - 1);
  p.y = std::clamp(p.y, 0, kScreenHeight - 1);
  return p;
}

PointerState HeadlessBackend::ReadPointer() {
  if (pointerChange_ != PointerChange::kTaken) {
    pointerChange_ = ++readsSinceChange_ >= kReadsInOnePass ? PointerChange::kTaken : PointerChange::kRead;
  }
  const PointerState p = OnScreenPointer();
  buttons_.Read();
  if (buttons_.Buttons() != pointer_.buttons) {
    pointer_.buttons = buttons_.Buttons();
    PointerChanged();  // the release held back for this reading is news for the next
  }
  return p;
}

void HeadlessBackend::WarpPointer(int x, int y) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void HeadlessBackend::Tone(unsigned hz) {
  if (hz == lastTone_) return;
  lastTone_ = hz;
  tones_.push_back({now_, hz});
}

void HeadlessBackend::WriteConsole(std::string_view text, bool error) {
  console_ += text;
  // stdio, not iostreams: these would bring the whole of the locales into the page's module.
  if (options_.echoConsole) {
    std::FILE* out = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
  }
}

uint32_t HeadlessBackend::RandomSeed() { return options_.seed ? *options_.seed : static_cast<uint32_t>(now_); }

}  // namespace kit
