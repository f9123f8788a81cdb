#pragma once
// A saved session resumed: the program starts afresh with the session's seed and runs on a headless
// backend, fed the session's input at full speed on its own clock, until the program waits for
// input after the last line; then every call goes to the live backend (the window, the page). The
// clock skips the idle loops of the session's long waits, and the program is handed over as it would
// be playing every poll.
// Nothing is shown, sounded or waited for until that handover, and the first thing the live
// backend shows is the picture the program has then. Put a RecordingBackend around it and the
// recording goes on from the session's own lines, so that it saves as one longer session.
//
// Limitations: `shot` and `snap` lines are ignored; the task the program shows is told to the live
// backend only at the handover; a console line read before the handover is
// empty; a session whose program runs longer than kMaxSessionMs of its own time on the way (or an
// hour without waiting for input) is cut short there, and the rest of its lines is not given.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/backends/forwarding_backend.h"
#include "kit/backends/headless_backend.h"
#include "kit/session/idle_skip.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_feeder.h"

namespace kit::session {

class ResumingBackend final : public ForwardingBackend {
 public:
  ResumingBackend(Backend& live, SavedSession session);
  ResumingBackend(const ResumingBackend&) = delete;
  ResumingBackend& operator=(const ResumingBackend&) = delete;

  // Called at the handover, with Whole().
  void SetOnLive(std::function<void(bool whole)> onLive) { onLive_ = std::move(onLive); }
  // Called at the handover before that, for the recording that goes on (RecordingBackend's).
  void SetOnHandover(std::function<void()> onHandover) { onHandover_ = std::move(onHandover); }
  // Called while the session is fed, at least every kBusyEveryMs of the machine's time, so that the
  // live side can answer its own events (a window its close, a page its browser) in a long one;
  // once feeding has taken longer than a second, with how much of the session is fed, in percent.
  void SetOnBusy(std::function<void(std::optional<int> percent)> onBusy) { onBusy_ = std::move(onBusy); }
  static constexpr int kBusyEveryMs = 50;
  // Where the machine's time for those turns comes from (a test's own clock); set before feeding.
  using MachineClock = std::function<std::chrono::steady_clock::time_point()>;
  void SetMachineClock(MachineClock clock) { machineClock_ = std::move(clock); }

  // The program's time, as Millis() gives it, for a backend in front that keeps time: the program's
  // own readings are what tells an idle loop's passes apart.
  uint64_t Now();

  // The handover has happened: the program runs on live input.
  bool Live() const { return live_; }
  // Every line of the session was given before the handover (false: cut short).
  bool Whole() const { return whole_; }
  // The session's lines that were given, up to its last key, pointer move or button, as a recording
  // writes them; and the program time that input was given at, from which the next wait counts.
  std::string GivenLines() const;
  uint64_t LastInputAt() const { return feeder_.LastInputAt(); }
  // The pointer and the button as the lines given leave them.
  PointerState SessionPointer() const;
  // How many keys the program's buffer held at the handover: keys that came with the session.
  size_t KeysAtHandover() const { return keysAtHandover_; }
  // The headless backend the session is fed on, with the clock skipping idle loops (idle_skip.h).
  IdleSkip& Idle() { return idle_; }

  bool OpenScreen(std::string& reason) override;
  void Present(const Framebuffer& frame) override;
  uint64_t Millis() override;
  TimeOfDay Clock() override;
  void Sleep(uint32_t ms) override;
  void Poll(PollKind kind) override;
  void WaitForKey() override;
  PointerState ReadPointer() override;
  void WarpPointer(int x, int y) override;
  void SetPointerVisible(bool visible) override;
  void Tone(unsigned hz) override;
  void WriteConsole(std::string_view text, bool error) override;
  std::string ReadConsoleLine() override;
  uint32_t RandomSeed() override;
  TaskDrawing TasksDrawn() override { return session_.info.tasks; }
  void Drawing() override;
  void Report(const Verdict& verdict) override;
  void ShowTask(int number) override;
  // The session's until the handover, then the live backend's, with the keys the session left.
  std::deque<uint8_t>& Keys() override { return live_ ? live_backend_.Keys() : headless_.Keys(); }

 private:
  // Runs a call that may reach the end of the session on the headless backend; hands over there.
  template <class Fn>
  void FastForward(Fn&& call, bool again);
  void HandOver(uint64_t atMs);
  // One step of feeding: a call of the program's, or a command the feeder gives while the program
  // waits; now and then the live side's turn.
  void Busy();

  // The session's feeder, with a turn for the live side at each of its steps: a program blocked on
  // a key takes many commands within one call.
  class StepFeeder final : public InputFeeder {
   public:
    StepFeeder(ResumingBackend& owner, InputFeeder& feeder) : owner_(owner), feeder_(feeder) {}
    void OnSettled(HeadlessBackend& backend) override {
      owner_.Busy();
      feeder_.OnSettled(backend);
    }
    uint64_t NextDue() const override { return feeder_.NextDue(); }
    void OnDue(HeadlessBackend& backend) override {
      owner_.Busy();
      feeder_.OnDue(backend);
    }

   private:
    ResumingBackend& owner_;
    InputFeeder& feeder_;
  };

  Backend& live_backend_;
  SavedSession session_;
  uint32_t seed_;
  HeadlessBackend headless_;
  IdleSkip idle_{headless_};  // what the program is fed on until the handover
  ScriptFeeder feeder_;
  StepFeeder steps_{*this, feeder_};
  bool live_ = false;
  bool whole_ = true;
  uint64_t handoverMs_ = 0;      // the program's time at the handover
  uint64_t liveAtHandover_ = 0;  // the live backend's time then
  const Framebuffer* shown_ = nullptr;
  bool pointerRead_ = false;
  unsigned tone_ = 0;
  size_t keysAtHandover_ = 0;
  std::function<void(bool)> onLive_;
  std::function<void()> onHandover_;
  std::function<void(std::optional<int>)> onBusy_;
  MachineClock machineClock_ = [] { return std::chrono::steady_clock::now(); };
  unsigned stepsSinceClock_ = 0;
  std::optional<std::chrono::steady_clock::time_point> feedingSince_;
  std::chrono::steady_clock::time_point nextBusy_;
};

}  // namespace kit::session
