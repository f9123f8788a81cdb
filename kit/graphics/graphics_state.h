#pragma once
// The drawing settings shared by the graphics files of the kit (not for the programs).

#include "kit/backends/framebuffer.h"
#include "kit/state/kit_state.h"

namespace kit {

inline GraphicsState& Gfx() { return State().graphics; }
inline bool GraphicsOpen() { return Gfx().open; }
// After a failed InitGraph: says so and ends the program with code 1.
[[noreturn]] void GraphicsNotOpen();
// Every drawing operation starts here.
inline void RequireGraphics() {
  if (!Gfx().open) GraphicsNotOpen();
}

// The operation about to be drawn goes over n pixels.
inline void CountDrawn(uint64_t n) { State().drawn += n; }

// Plots one pixel of the current line drawing, clipped.
inline void Plot(Framebuffer& fb, int x, int y, uint8_t colour) {
  if (Framebuffer::Inside(x, y)) fb.Set(x, y, colour);
}

}  // namespace kit
