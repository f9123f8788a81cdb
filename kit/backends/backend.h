#pragma once
// The small interface below which a screen, an input source and a clock live. The kit talks to the
// outside world only through it. Its drivers: kit/platforms/sdl (the window), kit/platforms/web (the
// browser page) and headless_backend (the tests and the replay tool); each states its limitations at
// its top.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "kit/backends/framebuffer.h"
#include "kit/backends/verdict.h"

namespace kit {

struct PointerState {
  int x = kScreenWidth / 2;
  int y = kScreenHeight / 2;
  unsigned buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Which kind of poll the program makes; the headless runner needs it to tell when the program is
// waiting for input.
enum class PollKind { Keyboard, Pointer, Clock };

struct TimeOfDay {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

// How a program's random tasks come from the seed. Sessions recorded before tasks were numbered
// drew them all from one stream, seeded once, so a task depended on the way the pupil came to it;
// now each task is drawn from the seed, its series and its number alone. The number is the one a
// session's first line gives (--tasks N).
enum class TaskDrawing : uint8_t { kOneStream = 1, kByNumber = 2 };

// The time of day ms milliseconds after midnight (of any day).
inline TimeOfDay TimeOfDayAt(uint64_t ms) {
  ms %= 24ull * 3600 * 1000;
  TimeOfDay t;
  t.hundredths = static_cast<uint16_t>(ms / 10 % 100);
  t.second = static_cast<uint16_t>(ms / 1000 % 60);
  t.minute = static_cast<uint16_t>(ms / 60000 % 60);
  t.hour = static_cast<uint16_t>(ms / 3600000);
  return t;
}

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the screen, or keeps the one already open. False, with the reason, when there is no display.
  virtual bool OpenScreen(std::string& reason) = 0;
  // Shows the picture now.
  virtual void Present(const Framebuffer& frame) = 0;

  // Milliseconds since the program started.
  virtual uint64_t Millis() = 0;
  virtual TimeOfDay Clock() = 0;
  // Lets ms pass; input that arrives meanwhile is kept.
  virtual void Sleep(uint32_t ms) = 0;
  // One poll of the keyboard, the pointer or the clock: takes pending input. It may wait a few
  // milliseconds for an event, so that a polling loop does not spin a core, and longer once no
  // input came for half a second; input ends the wait at once.
  virtual void Poll(PollKind kind) = 0;
  // Returns once Keys() is not empty.
  virtual void WaitForKey() = 0;

  virtual bool HasMouse() = 0;
  // A press and a release that both come between two readings are one click: the next reading
  // sees the button down, the one after sees it up.
  virtual PointerState ReadPointer() = 0;
  virtual void WarpPointer(int x, int y) = 0;
  virtual void SetPointerVisible(bool visible) = 0;

  // A square wave of hz; 0 silences it.
  virtual void Tone(unsigned hz) = 0;

  virtual void WriteConsole(std::string_view text, bool error) = 0;
  virtual std::string ReadConsoleLine() = 0;

  // What Randomize seeds the generator from.
  virtual uint32_t RandomSeed() = 0;
  // How the tasks are drawn from it.
  virtual TaskDrawing TasksDrawn() { return TaskDrawing::kByNumber; }

  // The program is about to draw, and may have changed the picture since it last called here: a
  // driver whose clock takes a single step may show the picture and hold the program, so that a
  // run drawn with no delay at all goes one drawing at a time. Input that comes meanwhile is kept.
  virtual void Drawing() {}

  // The program shows its own verdict on the learner's work; a driver that keeps verdicts (a
  // gallery's card) takes it, the others pass it by.
  virtual void Report(const Verdict& /*verdict*/) {}

  // The program shows task number (1 for the first of its series); 0: none now.
  virtual void ShowTask(int /*number*/) {}

  // The keyboard buffer, in DOS codes (an extended key is 0 followed by its scan code), which the
  // program takes from. A backend adds to it only in Sleep, Poll, WaitForKey and Drawing, and never
  // takes from it (a recorder relies on it). One that stands in front of another gives that one's,
  // which may be another deque after any of those calls (a resumed session handed over): ask anew.
  virtual std::deque<uint8_t>& Keys() = 0;
};

// Thrown to end the program from whatever loop or delay it is in; RunProgram catches it, so every
// owned resource is released on the way out.
struct ProgramExit {
  int code = 0;
};

}  // namespace kit
