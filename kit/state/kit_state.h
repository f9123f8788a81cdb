#pragma once
// The kit's state, all in one place: the backend of the running program, the picture it draws
// into, and what graphics and input keep between calls. RunProgram starts every program from a
// fresh one, so nothing one program set carries into the next.

#include <cstdint>
#include <string>

#include "kit/backends/backend.h"
#include "kit/backends/framebuffer.h"
#include "kit/state/kit_types.h"

namespace kit {

// The drawing settings shared by the graphics files of the kit (not for the programs).
struct GraphicsState {
  bool open = false;
  int result = grOkValue;
  std::string failure;  // why the screen could not be opened
  uint8_t colour = 15;
  int lineStyle = 0;
  int thickness = 1;
  int fillPattern = 1;
  uint8_t fillColour = 15;
  int textSize = 1;
  int justifyH = 0;
  int justifyV = 2;
  int cpX = 0;
  int cpY = 0;

  static constexpr int grOkValue = 0;
  bool operator==(const GraphicsState&) const = default;
};

struct MouseState {
  bool present = false;
  MouseRegisters regs;
  int showCount = -1;  // the pointer is visible at 0; hidden below
  bool operator==(const MouseState&) const = default;
};

struct KitState {
  Backend* backend = nullptr;
  Framebuffer screen;
  uint64_t lastPresent = 0;
  bool presentedOnce = false;
  GraphicsState graphics;
  GlyphVariant glyphVariant = GlyphVariant::Standard;
  MouseState mouse;
  uint32_t randSeed = 0;
  uint32_t randomizedFrom = 0;  // the seed Randomize last took: numbered tasks are drawn from it
  // The pixels the drawing operations went over (a flood's twice: it looks before it paints), a
  // measure of how long the program's drawing takes whatever the machine.
  uint64_t drawn = 0;
};

namespace detail {
extern KitState kitState;
}  // namespace detail

// Inline: every drawing operation and every poll goes through it.
inline KitState& State() { return detail::kitState; }
// A fresh state for a new program, on the backend attached; the picture's row counts go on from
// the last picture's, so that a driver comparing them with those it last showed takes every row of
// the new picture as changed.
void ResetState();

// The backend of the running program. Only valid inside RunProgram.
inline Backend& CurrentBackend() { return *State().backend; }
inline bool HasBackend() { return State().backend != nullptr; }

// The picture the programs draw into.
inline Framebuffer& Screen() { return State().screen; }

// Shows the picture if it changed; with throttle, at most about 60 times a second.
void PresentIfChanged(bool throttle);

// A drawing operation begins: the backend may hold the program here (Backend::Drawing).
void DrawingPoint();

}  // namespace kit
