#pragma once
// The test backend: a virtual clock, input given by a feeder (a replay script or a test), and the
// screen kept in memory. Delay(ms) moves the clock on by ms; every poll moves it on by 1 ms.
//
// Limitations: no sound is played (tones are only logged), a console line read is always empty, and
// a program that never waits for input in an hour of its own time is stopped as stuck.

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "kit/backends/backend.h"
#include "kit/backends/button_latch.h"

namespace kit {

class HeadlessBackend;

// Gives the program its input as it runs.
class InputFeeder {
 public:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
  virtual ~InputFeeder() = default;
  // The program waits for input with nothing left to take. The feeder gives input, starts a wait,
  // or ends the run by throwing.
  virtual void OnSettled(HeadlessBackend& backend) = 0;
  // When the feeder next wants to act whatever the program does (the end of a wait), or kNever.
  virtual uint64_t NextDue() const = 0;
  virtual void OnDue(HeadlessBackend& backend) = 0;
};

struct HeadlessOptions {
  bool mouse = true;
  bool display = true;
  std::optional<uint32_t> seed;
  TaskDrawing tasks = TaskDrawing::kByNumber;
  bool echoConsole = false;  // also write console text to the process's stdout and stderr
};

struct ToneEvent {
  uint64_t atMs;
  unsigned hz;  // 0: silence
};

// Thrown when the program runs for a very long time of its own without ever waiting for input.
struct HeadlessStalled {
  uint64_t atMs;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options = {});

  void SetFeeder(InputFeeder* feeder) { feeder_ = feeder; }

  // Input as a script gives it.
  void PressKey(uint8_t code);
  void MovePointer(int x, int y);
  void SetButtons(unsigned buttons);

  uint64_t Now() const { return now_; }
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  long PresentCount() const { return presents_; }
  bool PointerVisible() const { return pointerVisible_; }
  PointerState Pointer() const { return pointer_; }
  // The pointer where a reading finds it: a move beyond the picture stops at its edge.
  PointerState OnScreenPointer() const;
  const std::string& ConsoleOutput() const { return console_; }
  // The verdicts the program reported, in order.
  const std::vector<Verdict>& Verdicts() const { return verdicts_; }
  // The task the program last said it shows (0: none).
  int ShownTask() const { return shownTask_; }
  // Whether the program is at rest in a wait of the feeder's: nothing to take and nothing coming
  // before the wait ends.
  bool AtRest() const;
  // When the feeder next acts whatever the program does (InputFeeder::kNever: only at rest).
  uint64_t NextDue() const { return feeder_ != nullptr ? feeder_->NextDue() : InputFeeder::kNever; }
  // Moves the clock on by ms at rest, as that many polls finding nothing would (not up to NextDue).
  void SkipAtRest(uint64_t ms);

  bool OpenScreen(std::string& reason) override;
  void Present(const Framebuffer& frame) override;
  uint64_t Millis() override { return now_; }
  TimeOfDay Clock() override;
  void Sleep(uint32_t ms) override;
  void Poll(PollKind kind) override;
  void WaitForKey() override;
  bool HasMouse() override { return options_.mouse; }
  PointerState ReadPointer() override;
  void WarpPointer(int x, int y) override;
  void SetPointerVisible(bool visible) override { pointerVisible_ = visible; }
  void Tone(unsigned hz) override;
  void WriteConsole(std::string_view text, bool error) override;
  std::string ReadConsoleLine() override { return {}; }
  uint32_t RandomSeed() override;
  TaskDrawing TasksDrawn() override { return options_.tasks; }
  void ShowTask(int number) override { shownTask_ = number; }
  std::deque<uint8_t>& Keys() override { return keys_; }
  void Report(const Verdict& verdict) override { verdicts_.push_back(verdict); }

 private:
  bool Settled() const;
  void RunDue(uint64_t until);
  void Settle();
  void PointerChanged();
  void EndOfPass();

  HeadlessOptions options_;
  std::deque<uint8_t> keys_;
  InputFeeder* feeder_ = nullptr;
  uint64_t now_ = 0;
  uint64_t rested_ = 0;  // when the program last waited for input
  PointerState pointer_;
  enum class PointerChange { kTaken, kUnread, kRead };
  PointerChange pointerChange_ = PointerChange::kTaken;
  int readsSinceChange_ = 0;
  ButtonLatch buttons_;
  int keyPollsSincePointerPoll_ = 0;
  int pointerPollsSinceKeyPoll_ = 0;
  bool pointerVisible_ = false;
  unsigned lastTone_ = 0;
  std::vector<ToneEvent> tones_;
  long presents_ = 0;
  std::string console_;
  std::vector<Verdict> verdicts_;
  int shownTask_ = 0;
};

}  // namespace kit
