#include "kit/session/resuming_backend.h"

#include <utility>

namespace kit::session {

namespace {

// Thrown by the feeder once the program waits for input after the session's last line.
struct EndOfSession {};

// How many steps of feeding pass between two looks at the clock: a few microseconds of work, or a
// few milliseconds when every step redraws the whole screen.
constexpr unsigned kStepsPerClockLook = 16;
constexpr std::chrono::seconds kQuietFeeding{1};

HeadlessOptions FastForwardOptions(Backend& live, const SessionInfo& info) {
  HeadlessOptions options = PlayOptions(info);
  options.mouse = live.HasMouse();
  return options;
}

}  // namespace

ResumingBackend::ResumingBackend(Backend& live, SavedSession session)
    : ForwardingBackend(live),
      live_backend_(live),
      session_(std::move(session)),
      seed_(session_.info.seed),
      headless_(FastForwardOptions(live, session_.info)),
      feeder_(
          session_.commands, [](const Command&) {}, [](HeadlessBackend&) { throw EndOfSession{}; }) {
  headless_.SetFeeder(&steps_);
  // The limit is found where it is found playing every poll.
  idle_.SetBound(kMaxSessionMs);
}

void ResumingBackend::Busy() {
  if (feedingSince_ && ++stepsSinceClock_ < kStepsPerClockLook) return;
  stepsSinceClock_ = 0;
  const auto now = machineClock_();
  if (!feedingSince_) {
    feedingSince_ = now;
    nextBusy_ = now + std::chrono::milliseconds(kBusyEveryMs);
  }
  if (now < nextBusy_ || !onBusy_) return;
  nextBusy_ = now + std::chrono::milliseconds(kBusyEveryMs);
  std::optional<int> percent;
  if (now - *feedingSince_ >= kQuietFeeding && !session_.commands.empty()) {
    percent = static_cast<int>(feeder_.CommandsRun() * 100 / session_.commands.size());
  }
  onBusy_(percent);
}

// A call that the end of the session (or of the time it may take) interrupts is made again on the
// live backend. A poll that is made again takes its own time there, not twice; a wait for a key
// that is made again goes on from the time it has waited.
template <class Fn>
void ResumingBackend::FastForward(Fn&& call, bool again) {
  const uint64_t started = headless_.Now();
  Busy();
  bool done = false;
  try {
    call(idle_);
    done = true;
    if (headless_.Now() <= kMaxSessionMs) return;
    whole_ = false;
  } catch (const EndOfSession&) {
  } catch (const HeadlessStalled&) {
    whole_ = false;
  }
  HandOver(done || !again ? headless_.Now() : started);
  if (!done) call(live_backend_);
}

void ResumingBackend::HandOver(uint64_t atMs) {
  // The keys the session left go first, before any the live side gathers.
  // (One by one to the front, not by deque's insert: HandOver may wait, so the browser's build
  // saves and restores around each of its calls, and insert is large code for that.)
  std::deque<uint8_t>& fed = headless_.Keys();
  std::deque<uint8_t>& live = live_backend_.Keys();
  keysAtHandover_ = fed.size();
  for (auto key = fed.rbegin(); key != fed.rend(); ++key) live.push_front(*key);
  fed.clear();
  live_ = true;
  whole_ = whole_ && feeder_.Done();
  handoverMs_ = atMs;
  liveAtHandover_ = live_backend_.Millis();
  // The program goes on from the state the session left: the pointer where it was last read, the
  // tone that sounds, the picture it drew.
  if (pointerRead_) live_backend_.WarpPointer(headless_.Pointer().x, headless_.Pointer().y);
  if (tone_ != 0) live_backend_.Tone(tone_);
  live_backend_.ShowTask(headless_.ShownTask());
  if (shown_ != nullptr) live_backend_.Present(*shown_);
  if (onHandover_) onHandover_();
  if (onLive_) onLive_(whole_);
}

std::string ResumingBackend::GivenLines() const {
  std::string lines;
  for (size_t i = 0; i < feeder_.RunThroughLastInput(); ++i) {
    const Command& c = session_.commands[i];
    switch (c.kind) {
      case Command::kKeys: lines += KeyLine(c.keys); break;
      case Command::kMouse: lines += MouseLine(c.x, c.y); break;
      case Command::kDown: lines += "down\n"; break;
      case Command::kUp: lines += "up\n"; break;
      case Command::kWait: lines += WaitLines(c.ms); break;
      case Command::kShot:
      case Command::kSnap: break;  // pictures are not the session's
    }
  }
  return lines;
}

PointerState ResumingBackend::SessionPointer() const { return headless_.OnScreenPointer(); }

bool ResumingBackend::OpenScreen(std::string& reason) {
  if (!idle_.OpenScreen(reason)) return false;
  return live_backend_.OpenScreen(reason);
}

void ResumingBackend::Present(const Framebuffer& frame) {
  if (live_) {
    live_backend_.Present(frame);
  } else {
    shown_ = &frame;
    idle_.Present(frame);
  }
}

uint64_t ResumingBackend::Now() {
  if (!live_) return headless_.Now();
  return handoverMs_ + (live_backend_.Millis() - liveAtHandover_);
}

uint64_t ResumingBackend::Millis() {
  if (!live_) idle_.Apart();
  return Now();
}

TimeOfDay ResumingBackend::Clock() { return TimeOfDayAt(Millis()); }

void ResumingBackend::Sleep(uint32_t ms) {
  if (live_) {
    live_backend_.Sleep(ms);
    return;
  }
  // A delay ends no session (only a wait for input does); one cut short by the limit is over.
  FastForward(
      [&](Backend& backend) {
        if (&backend != &live_backend_) backend.Sleep(ms);
      },
      false);
}

void ResumingBackend::Poll(PollKind kind) {
  if (live_) {
    live_backend_.Poll(kind);
    return;
  }
  FastForward([&](Backend& backend) { backend.Poll(kind); }, true);
}

void ResumingBackend::WaitForKey() {
  if (live_) {
    live_backend_.WaitForKey();
    return;
  }
  FastForward([&](Backend& backend) { backend.WaitForKey(); }, false);
}

PointerState ResumingBackend::ReadPointer() {
  if (live_) return live_backend_.ReadPointer();
  pointerRead_ = true;
  return headless_.ReadPointer();
}

void ResumingBackend::WarpPointer(int x, int y) {
  if (live_) {
    live_backend_.WarpPointer(x, y);
  } else {
    idle_.WarpPointer(x, y);
  }
}

void ResumingBackend::SetPointerVisible(bool visible) {
  headless_.SetPointerVisible(visible);
  live_backend_.SetPointerVisible(visible);
}

// A session being fed is no teacher's step.
void ResumingBackend::Drawing() {
  if (live_) live_backend_.Drawing();
}

void ResumingBackend::Tone(unsigned hz) {
  if (live_) {
    live_backend_.Tone(hz);
  } else {
    idle_.Apart();
    tone_ = hz;  // silent until the handover
  }
}

void ResumingBackend::ShowTask(int number) {
  if (live_) {
    live_backend_.ShowTask(number);
  } else {
    idle_.ShowTask(number);  // shown at the handover
  }
}

// What the live backend answers before the handover tells the idle loop's passes apart all the same.
void ResumingBackend::WriteConsole(std::string_view text, bool error) {
  if (!live_) idle_.Apart();
  live_backend_.WriteConsole(text, error);
}

void ResumingBackend::Report(const Verdict& verdict) {
  if (!live_) idle_.Apart();
  live_backend_.Report(verdict);
}

uint32_t ResumingBackend::RandomSeed() {
  if (!live_) idle_.Apart();
  return seed_;
}

std::string ResumingBackend::ReadConsoleLine() {
  if (live_) return live_backend_.ReadConsoleLine();
  idle_.Apart();
  return {};
}

}  // namespace kit::session
