#include "kit/session/paced_play.h"

#include <utility>

#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/key_buffer_swap.h"
#include "kit/session/played_session.h"
#include "kit/session/script_feeder.h"

namespace kit::session {

namespace {

// The headless backend, held at the limit before each call that lets time pass.
class PacedBackend final : public Backend {
 public:
  PacedBackend(HeadlessBackend& inner, uint64_t limit, const PacedPlay::LimitFn& onLimit)
      : inner_(inner), limit_(limit), onLimit_(onLimit) {}

  bool OpenScreen(std::string& reason) override { return inner_.OpenScreen(reason); }
  void Present(const Framebuffer& frame) override { inner_.Present(frame); }
  uint64_t Millis() override { return inner_.Millis(); }
  TimeOfDay Clock() override { return inner_.Clock(); }
  void Sleep(uint32_t ms) override {
    Paced([&] { inner_.Sleep(ms); });
  }
  void Poll(PollKind kind) override {
    Paced([&] { inner_.Poll(kind); });
  }
  void WaitForKey() override {
    Paced([&] { inner_.WaitForKey(); });
  }
  bool HasMouse() override { return inner_.HasMouse(); }
  PointerState ReadPointer() override { return inner_.ReadPointer(); }
  void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
  void SetPointerVisible(bool visible) override { inner_.SetPointerVisible(visible); }
  void Tone(unsigned hz) override { inner_.Tone(hz); }
  void WriteConsole(std::string_view text, bool error) override { inner_.WriteConsole(text, error); }
  std::string ReadConsoleLine() override { return inner_.ReadConsoleLine(); }
  uint32_t RandomSeed() override { return inner_.RandomSeed(); }

 private:
  // The call runs on the program's key buffer, which the headless backend fills.
  template <class Fn>
  void Paced(Fn&& call) {
    if (inner_.Now() >= limit_) limit_ = onLimit_(inner_.Now());
    OnKeyBuffer(keys_, inner_, std::forward<Fn>(call));
  }

  HeadlessBackend& inner_;
  uint64_t limit_;
  const PacedPlay::LimitFn& onLimit_;
};

struct Stopped {};

}  // namespace

PacedPlay::PacedPlay(SavedSession session) : session_(std::move(session)) {
  inputsThrough_.push_back(0);
  for (const Command& c : session_.commands) inputsThrough_.push_back(inputsThrough_.back() + (IsInput(c) ? 1 : 0));
}

bool PacedPlay::Play(const std::function<void()>& program, uint64_t limit, const LimitFn& onLimit) {
  HeadlessOptions options;
  options.seed = session_.info.seed;
  HeadlessBackend headless(options);
  ScriptFeeder feeder(session_.commands, [](const Command&) {});
  headless.SetFeeder(&feeder);
  // The play is seen where it is at each limit.
  const LimitFn seen = [&](uint64_t now) {
    now_ = now;
    commandsThroughLastInput_ = feeder.RunThroughLastInput();
    try {
      return onLimit(now);
    } catch (...) {
      throw Stopped{};
    }
  };
  PacedBackend paced(headless, limit, seen);
  bool end = true;
  try {
    RunProgram(paced, program);
  } catch (const ScriptFinished&) {
  } catch (const HeadlessStalled&) {
  } catch (const Stopped&) {
    end = false;
  }
  now_ = headless.Now();
  commandsThroughLastInput_ = feeder.RunThroughLastInput();
  return end;
}

size_t PacedPlay::InputsGiven() const { return inputsThrough_[commandsThroughLastInput_]; }

}  // namespace kit::session
