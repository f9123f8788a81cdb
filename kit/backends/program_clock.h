#pragma once
// The program's own clock in the window and the page: it runs at a quarter, a half, the whole or
// twice real time, stops for a pause, and goes on one step at a time while paused. The drivers
// give a program all its time from it (Millis, Sleep, the waits of their polls), so the program
// never knows, and a recording that counts the program's time replays at the normal pace.
//
// Slowed down, the program's own work is slowed too: the real time it works between two calls of
// its driver is made up to the share it would have at the normal speed before the next call goes
// on (WorkEnd), so that a slow frame of an animation takes four times as long at a quarter as at
// the normal speed, not just its delay.
//
// A step lets the clock run until the program next begins a delay or asks for input (StopPoint)
// once the delay it may be in has ended; then the clock stops again. A program that changes the
// picture before any delay has ended in the step (a run of gridpaint's or penplot's, drawn with no
// delay at all) stops at its next drawing instead (DrawingStop): one cell or one line a step.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace kit {

class ProgramClock {
 public:
  static constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

  // Real time is whatever monotonic milliseconds the driver has; program time starts at 0.
  explicit ProgramClock(uint64_t real = 0) : realBase_(real) {}

  // A new start of the program: normal speed and running; program time goes on from where it is.
  void Restart(uint64_t real);

  // Program milliseconds at real time real.
  uint64_t Now(uint64_t real) const;
  // Real milliseconds from real until program time reaches target: 0 once it has, kForever while
  // the clock is stopped.
  uint64_t RealWait(uint64_t target, uint64_t real) const;

  // Paused, and not in a step: the program must not run.
  bool Stopped() const { return state_ == State::kPaused; }
  // Paused, or in a step of a pause.
  bool Paused() const { return state_ != State::kRunning; }
  // The speed in quarters of real time: 1, 2, 4 or 8.
  unsigned Quarters() const { return kQuarters[speed_]; }

  // The program begins a delay or asks for input: a step ends here.
  void StopPoint(uint64_t real);
  // A delay the program was in has ended.
  void DelayEnded() { delayEnded_ = true; }
  // In a step that no delay has ended yet: a drawing that follows a change of the picture ends it.
  bool StepsByDrawing() const { return state_ == State::kStepping && !delayEnded_; }
  // The program is about to draw after it changed the picture in such a step: the step ends here.
  void DrawingStop(uint64_t real);
  // The program comes back from a call of its driver (a delay, a poll, a wait for a key).
  void Returned(uint64_t real);
  // The program calls its driver again: the program time until which the call waits first (see
  // RealWait), for the work it did since it came back. Now at the normal speed and faster, and
  // after work of more than kMaxWorkMs (a saved session fed at full speed), which is not stretched.
  uint64_t WorkEnd(uint64_t real) const;
  static constexpr uint64_t kMaxWorkMs = 250;

  // The teacher's controls. The speed goes down to a quarter and up to twice; Step while running
  // pauses.
  void Slower(uint64_t real);
  void Faster(uint64_t real);
  void TogglePause(uint64_t real);
  void Step(uint64_t real);

  // What a title or a bar shows: "пауза", the speed when it is not 1 ("×¼"), else nothing.
  std::string Label() const;
  // What a notice over the picture says when the state has changed, in words of the 8x8 font:
  // "пауза", "в 4 раза медленнее" ... "обычная скорость".
  std::string Notice() const;

 private:
  enum class State { kRunning, kPaused, kStepping };
  static constexpr unsigned kQuarters[] = {1, 2, 4, 8};
  static constexpr size_t kNormal = 2;

  // Program time so far becomes the base from which it counts on at real.
  void Rebase(uint64_t real);

  State state_ = State::kRunning;
  size_t speed_ = kNormal;
  uint64_t base_ = 0;
  uint64_t realBase_;
  uint64_t returnedReal_ = realBase_;
  uint64_t returnedProgram_ = 0;
  bool delayEnded_ = false;  // in the step under way
};

}  // namespace kit
