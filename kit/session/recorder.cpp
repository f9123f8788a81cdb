#include "kit/session/recorder.h"

#include <algorithm>
#include <deque>

#include "kit/session/script_writer.h"
#include "kit/session/task_line.h"

namespace kit::session {

RecordingBackend::RecordingBackend(Backend& inner, std::string_view program, RecordSink& sink,
                                   const std::optional<Pupil>& pupil, int task, const std::optional<Verdict>& target)
    : ForwardingBackend(inner), sink_(sink), seed_(inner.RandomSeed()) {
  const TimeOfDay t = Inner().Clock();
  clockBaseMs_ = ((uint64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1000;
  sink_.Write(SessionHeader(program, seed_, inner.TasksDrawn(), task) + (pupil ? PupilLine(*pupil) : "") +
              (target ? TargetLine(*target) : ""));
}

RecordingBackend::RecordingBackend(ResumingBackend& inner, std::string_view program, RecordSink& sink,
                                   const std::optional<Pupil>& pupil, int task, const std::optional<Verdict>& target)
    : RecordingBackend(static_cast<Backend&>(inner), program, sink, pupil, task, target) {
  resumed_ = &inner;
  feeding_ = !inner.Live();
  inner.SetOnHandover([this] { GoOn(); });
}

RecordingBackend::~RecordingBackend() {
  // The callback captures this, so it must not stay behind in an inner backend that outlives the
  // recorder.
  if (resumed_ != nullptr) resumed_->SetOnHandover({});
}

void RecordingBackend::GoOn() {
  feeding_ = false;
  started_ = true;
  earlyKeys_.clear();
  const std::string given = resumed_->GivenLines();
  if (!given.empty()) sink_.Write(given);
  lastInput_ = resumed_->LastInputAt();
  noted_ = resumed_->SessionPointer();
  handedOver_ = resumed_->KeysAtHandover();
}

std::string RecordingBackend::Tail() const {
  // Asked for in the middle of the call that handed over, the clock may not have reached the input.
  if (!started_ || now_ <= lastInput_) return {};
  return WaitLines(now_ - lastInput_);
}

TimeOfDay RecordingBackend::Clock() { return TimeOfDayAt(clockBaseMs_ + now_); }

template <class Fn>
void RecordingBackend::Pass(CallKind kind, uint32_t sleepMs, Fn&& call) {
  // A resumed session's own time, read as the program does not read it.
  const auto innerMs = [this] { return resumed_ != nullptr ? resumed_->Now() : Inner().Millis(); };
  const uint64_t before = innerMs();
  auto advance = [&](bool finished) {
    const uint64_t took = innerMs() - before;
    switch (kind) {
      case CallKind::kSleep: now_ += finished ? sleepMs : std::min<uint64_t>(took, sleepMs); break;
      case CallKind::kPoll: now_ += std::max<uint64_t>(took, 1); break;
      case CallKind::kWaitForKey: now_ += took; break;
    }
  };
  // The call only adds to the buffer, and a resumed session's may be another after the call.
  const size_t had = Keys().size();
  handedOver_.reset();
  try {
    call();
  } catch (const ProgramExit&) {
    // The window was closed: the recording ends with the time up to now.
    advance(false);
    if (!closed_) sink_.Write(Tail());
    closed_ = true;
    throw;
  } catch (...) {
    advance(false);
    throw;
  }
  advance(true);
  // Keys that came with a resumed session are in its lines already.
  const size_t from = handedOver_ ? std::max(had, *handedOver_) : had;
  if (feeding_) return;
  const std::deque<uint8_t>& keys = Keys();
  if (keys.size() > from) NoteKeys(std::vector<uint8_t>(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end()));
}

void RecordingBackend::Start() {
  if (started_ || feeding_) return;
  started_ = true;
  lastInput_ = now_;
  if (!earlyKeys_.empty()) sink_.Write(KeyLine(earlyKeys_));
  earlyKeys_.clear();
}

void RecordingBackend::Note(const std::string& line) {
  Start();
  // GoOn can set lastInput_ ahead of now_, and the unsigned difference would then wrap to a huge
  // wait.
  lastInput_ = std::min(lastInput_, now_);
  sink_.Write(WaitLines(now_ - lastInput_) + line);
  lastInput_ = now_;
}

void RecordingBackend::NoteKeys(const std::vector<uint8_t>& codes) {
  if (!started_) {
    earlyKeys_.insert(earlyKeys_.end(), codes.begin(), codes.end());
  } else {
    Note(KeyLine(codes));
  }
}

void RecordingBackend::Sleep(uint32_t ms) {
  Pass(CallKind::kSleep, ms, [&] { Inner().Sleep(ms); });
}

void RecordingBackend::Poll(PollKind kind) {
  Pass(CallKind::kPoll, 0, [&] { Inner().Poll(kind); });
  if (kind != PollKind::Clock) Start();
}

// A hold at a drawing takes none of the program's time; keys typed in it are noted as they come.
void RecordingBackend::Drawing() {
  if (feeding_) return;  // a session being fed holds nowhere
  Pass(CallKind::kSleep, 0, [&] { Inner().Drawing(); });
}

void RecordingBackend::WaitForKey() {
  Start();
  Pass(CallKind::kWaitForKey, 0, [&] { Inner().WaitForKey(); });
}

PointerState RecordingBackend::ReadPointer() {
  const PointerState p = Inner().ReadPointer();
  if (feeding_) return p;
  if (p.x != noted_.x || p.y != noted_.y) Note(MouseLine(p.x, p.y));
  const unsigned changed = p.buttons ^ noted_.buttons;
  if ((changed & 1u) != 0) Note((p.buttons & 1u) != 0 ? "down\n" : "up\n");
  if ((changed & ~1u) != 0) sink_.Write("# another button than the left one changed here (not replayed)\n");
  noted_ = p;
  return p;
}

void RecordingBackend::WarpPointer(int x, int y) {
  Inner().WarpPointer(x, y);
  if (feeding_) return;
  noted_.x = std::clamp(x, 0, kScreenWidth - 1);
  noted_.y = std::clamp(y, 0, kScreenHeight - 1);
}

}  // namespace kit::session
