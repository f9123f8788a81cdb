#pragma once
// The drawing settings shared by the graphics files of the kit (not for the programs).

#include "kit/backends/framebuffer.h"
#include "kit/state/kit_state.h"

namespace kit {

GraphicsState& Gfx();
bool GraphicsOpen();
// Every drawing operation starts here: after a failed InitGraph it ends the program with code 1.
void RequireGraphics();

// Plots one pixel of the current line drawing, clipped.
inline void Plot(Framebuffer& fb, int x, int y, uint8_t colour) {
  if (Framebuffer::Inside(x, y)) fb.Set(x, y, colour);
}

}  // namespace kit
