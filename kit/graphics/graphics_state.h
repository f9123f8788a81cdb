#pragma once
// The drawing settings shared by the graphics files of the kit (not for the programs).

#include <string>

#include "kit/graphics/framebuffer.h"

namespace kit {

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
};

GraphicsState& Gfx();
void ResetGraphicsState();
bool GraphicsOpen();
// Every drawing operation starts here: after a failed InitGraph it ends the program with code 1.
void RequireGraphics();

// Plots one pixel of the current line drawing, clipped.
inline void Plot(Framebuffer& fb, int x, int y, uint8_t colour) {
  if (Framebuffer::Inside(x, y)) fb.Set(x, y, colour);
}

// Used by RunProgram so that every program starts from the same generator state.
void SetRandSeedForNewProgram();

}  // namespace kit
