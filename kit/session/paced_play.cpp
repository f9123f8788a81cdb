#include "kit/session/paced_play.h"

#include <utility>

#include "kit/backends/forwarding_backend.h"
#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/played_session.h"
#include "kit/session/script_feeder.h"

namespace kit::session {

namespace {

// The headless backend, held at the limit before each call that lets time pass.
class PacedBackend final : public ForwardingBackend {
 public:
  PacedBackend(HeadlessBackend& inner, uint64_t limit, const PacedPlay::LimitFn& onLimit)
      : ForwardingBackend(inner), inner_(inner), limit_(limit), onLimit_(onLimit) {}

  void Sleep(uint32_t ms) override {
    Pace();
    inner_.Sleep(ms);
  }
  void Poll(PollKind kind) override {
    Pace();
    inner_.Poll(kind);
  }
  void WaitForKey() override {
    Pace();
    inner_.WaitForKey();
  }

 private:
  void Pace() {
    if (inner_.Now() >= limit_) limit_ = onLimit_(inner_.Now(), Screen());
  }

  // Both this and onLimit_ are references, so the headless backend and the limit function must
  // outlive this object, as the locals of Play do.
  HeadlessBackend& inner_;
  uint64_t limit_;
  const PacedPlay::LimitFn& onLimit_;
};

// Stands in for whatever onLimit threw, so that Play does not mistake an exception of the program
// for a stop by the caller.
struct Stopped {};

}  // namespace

PacedPlay::PacedPlay(SavedSession session) : session_(std::move(session)) {
  // The leading 0 is the count before any command, so n commands give n + 1 entries: key, wait,
  // mouse give 0, 1, 1, 2.
  inputsThrough_.push_back(0);
  for (const Command& c : session_.commands) inputsThrough_.push_back(inputsThrough_.back() + (IsInput(c) ? 1 : 0));
}

bool PacedPlay::Play(const std::function<void()>& program, uint64_t limit, const LimitFn& onLimit) {
  FedRun run(session_.commands, PlayOptions(session_.info));
  // The play is seen where it is at each limit.
  const LimitFn seen = [&](uint64_t now, const Framebuffer& picture) {
    now_ = now;
    commandsThroughLastInput_ = run.Feeder().RunThroughLastInput();
    try {
      return onLimit(now, picture);
    } catch (...) {
      throw Stopped{};
    }
  };
  PacedBackend paced(run.Headless(), limit, seen);
  bool end = true;
  try {
    run.Run(program, &paced);
  } catch (const Stopped&) {
    end = false;
  }
  now_ = run.Headless().Now();
  commandsThroughLastInput_ = run.Feeder().RunThroughLastInput();
  return end;
}

// The index is a number of commands, not the position of one, so 0 reads the leading entry.
size_t PacedPlay::InputsGiven() const { return inputsThrough_[commandsThroughLastInput_]; }

}  // namespace kit::session
