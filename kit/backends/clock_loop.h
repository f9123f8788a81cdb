#pragma once
// The window's and the page's calls around the program's clock (program_clock.h), written once: a
// delay waits out its program time, the program's own work is slowed as its delays are, a pause
// holds the program where it may stop, a step ends at the next stop or drawing, and a poll with
// nothing to read waits a little for an event, so that a polling loop does not spin a core.
//
// What differs is the driver's (ClockDriver): how it waits for an event, how it shows the clock's
// state and sounds the tone, what news a poll has, and its real time, which a test replaces.

#include <cstdint>
#include <functional>

#include "kit/backends/backend.h"
#include "kit/backends/program_clock.h"

namespace kit {

// What the program is held for while the driver waits.
enum class Waiting {
  kTime,       // its time to reach a point: a delay, or its own work slowed
  kResume,     // its clock to run again: a pause
  kKey,        // a key
  kPoll,       // a poll's news (the keyboard or the pointer)
  kClockPoll,  // a poll of the clock
};

// Why the clock's state is shown.
enum class ClockShown {
  kStart,    // a new start of the program
  kChanged,  // the teacher changed the speed or the pause: worth telling for a moment
  kStepped,  // a step in a pause: nothing new to tell, but a wait for the clock ends
};

class ClockDriver {
 public:
  virtual ~ClockDriver() = default;
  // Real time: monotonic milliseconds.
  virtual uint64_t RealMs() = 0;
  // Waits up to ms of real time (ProgramClock::kForever: with no limit) for an event, and takes
  // what came: input for the program, the teacher's hand on the clock (ClockLoop::Control). An
  // event ends the wait at once; 0 takes only what has come. The driver may wait less than ms.
  virtual void Wait(uint64_t ms, Waiting why) = 0;
  // Whether a poll of this kind has input to give the program; for the keyboard, a key in the
  // buffer, which ends a wait for a key.
  virtual bool News(PollKind kind) = 0;
  // Shows the clock's state: its Label() in a title or a bar, or its Notice().
  virtual void ShowClock(const ProgramClock& clock, ClockShown why) = 0;
  // The tone to sound now: the program's, or none while its clock stands.
  virtual void Sound(unsigned hz) = 0;
};

// How long a poll with nothing to read waits. Input ends the wait at once; the length only sets
// how often an idle polling loop wakes. Soon after the last input or picture, and whenever the
// program asks the clock, the wait is short, so that a loop that times itself keeps its pace;
// after half a second of rest it is longer, so that a program sitting in a menu costs next to
// nothing. A poll right after a delay does not wait, nor one long after the last (backToBackMs):
// a poll between two delays (a blinking prompt) must not stretch them.
struct IdleWaits {
  uint64_t shortMs;
  uint64_t restingMs;
  uint64_t backToBackMs = ProgramClock::kForever;
  static constexpr uint64_t kRestingAfterMs = 500;
};

// The local wall clock's time of day now, in milliseconds after midnight.
uint64_t LocalTimeOfDayMs();

// The teacher's hand on the clock.
enum class ClockControl { kSlower, kFaster, kPause, kStep };

class ClockLoop {
 public:
  // dayStartMs: the time of day the program starts at, in milliseconds after midnight.
  ClockLoop(ClockDriver& driver, IdleWaits idle, uint64_t dayStartMs);

  const ProgramClock& Clock() const { return clock_; }
  // The program's milliseconds now, and its time of day, which goes on from its start as they do.
  uint64_t Millis() { return clock_.Now(driver_.RealMs()); }
  TimeOfDay DayTime() { return TimeOfDayAt(dayStartMs_ + Millis()); }
  // A new start of the program: its clock at the normal speed and running.
  void Restart();
  // changes: the picture's count of changes, from which a step may end at a drawing.
  void Control(ClockControl control, uint32_t changes);
  // The program's tone, silent while its clock stands.
  void Tone(unsigned hz);
  // Input or a new picture now: a poll waits little for a while.
  void Active() { lastActivity_ = driver_.RealMs(); }

  // The backend's calls of the same names.
  void Sleep(uint32_t ms);
  void Poll(PollKind kind);
  void WaitForKey();
  // The program is about to draw, with the picture's count of changes: in a step that ends here the
  // picture is shown (show) and the program held.
  void Drawing(uint32_t changes, const std::function<void()>& show);

 private:
  uint64_t Real() { return driver_.RealMs(); }
  void Sounding() { driver_.Sound(clock_.Stopped() ? 0 : tone_); }
  void Enter(bool stopPoint);
  void Hold(bool stopPoint);

  ClockDriver& driver_;
  IdleWaits idle_;
  ProgramClock clock_;
  uint64_t dayStartMs_;
  unsigned tone_ = 0;
  uint32_t changesAtStep_ = 0;  // the picture's changes when the step under way began
  uint64_t lastPoll_ = 0;
  uint64_t lastActivity_;
  bool sleptSincePoll_ = false;  // a delay gave the driver its turn since the last poll
};

}  // namespace kit
