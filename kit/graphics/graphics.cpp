/*
 * Keeps the drawing settings in one global state and draws pixels and lines with them into the
 * shared screen buffer. InitGraph has to succeed first: until then the drawing calls here end the
 * program through RequireGraphics, while the setters merely store values that the next InitGraph
 * discards. Lines and rectangles go through DrawLine, which appends to the active log before it
 * clips, so the log holds the coordinates as they were asked for.
 */
#include "kit/graphics/graphics.h"

#include <cstdlib>
#include <utility>

#include "kit/backends/platform.h"
#include "kit/graphics/draw_log.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

namespace {
GraphicsState g_state;
}

GraphicsState& Gfx() { return g_state; }

void ResetGraphicsState() { g_state = GraphicsState{}; }

bool GraphicsOpen() { return g_state.open; }

void RequireGraphics() {
  if (g_state.open) return;
  std::string message = "Graphics error: graphics not initialized";
  // InitGraph leaves a non-empty failure whenever it fails, so an empty one here means there was
  // no attempt since the last reset.
  message += g_state.failure.empty() ? " (InitGraph was not called)" : " (" + g_state.failure + ")";
  CurrentBackend().WriteConsole(message + "\n", true);
  throw ProgramExit{1};
}

void InitGraph(int /*driver*/, int /*mode*/, const char* /*path*/) {
  std::string reason;
  bool opened = CurrentBackend().OpenScreen(reason);
  // Reset whatever the outcome, so a failed second InitGraph also closes graphics that were open
  // before.
  g_state = GraphicsState{};
  if (!opened) {
    g_state.result = grNotDetected;
    g_state.failure = reason.empty() ? "no display" : reason;
    return;
  }
  g_state.open = true;
  Framebuffer& fb = Screen();
  fb.pixels.fill(0);
  // The fill above bypasses Set, so the flag and the counts are moved by hand; without the row
  // counts, a driver that compares them could keep showing old rows.
  fb.changed = true;
  ++fb.changes;
  for (uint32_t& row : fb.rowChanges) ++row;
}

int GraphResult() {
  // As on the platform it stands in for, reading the result clears it.
  return std::exchange(g_state.result, grOk);
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNotDetected:
      return "Graphics hardware not detected" + (g_state.failure.empty() ? std::string() : ": " + g_state.failure);
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

// Only the low four bits count: 17 selects colour 1 and -1 selects 15.
void SetColor(int colour) { g_state.colour = static_cast<uint8_t>(colour & 15); }
int GetColor() { return g_state.colour; }

void SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
  g_state.lineStyle = style == DottedLn ? DottedLn : SolidLn;
  g_state.thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

// The pattern is stored unchecked; Bar and FloodFill paint a number they do not know as solid.
void SetFillStyle(int pattern, int colour) {
  g_state.fillPattern = pattern;
  g_state.fillColour = static_cast<uint8_t>(colour & 15);
}

void SetTextStyle(int /*font*/, int /*direction*/, int size) { g_state.textSize = size < 1 ? 1 : size; }

void SetTextJustify(int horizontal, int vertical) {
  g_state.justifyH = horizontal;
  g_state.justifyV = vertical;
}

void PutPixel(int x, int y, int colour) {
  RequireGraphics();
  // A pixel off the screen is still logged, though Plot then draws nothing.
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = DrawOp::Kind::Pixel, .colour = static_cast<uint8_t>(colour & 15), .x1 = x, .y1 = y});
  }
  Plot(Screen(), x, y, static_cast<uint8_t>(colour & 15));
}

int GetPixel(int x, int y) {
  RequireGraphics();
  return Framebuffer::Inside(x, y) ? Screen().At(x, y) : 0;
}

namespace {

// Bresenham from the first point to the last, both included. A dotted line is 2 pixels on and 2 off,
// counted from the first pixel; a thick line adds the neighbours across the line's main direction.
void DrawLine(int x1, int y1, int x2, int y2) {
  Framebuffer& fb = Screen();
  const uint8_t c = g_state.colour;
  const bool dotted = g_state.lineStyle == DottedLn;
  const bool thick = g_state.thickness == ThickWidth;
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = DrawOp::Kind::Line,
                    .colour = c,
                    .dotted = dotted,
                    .thick = thick,
                    .x1 = x1,
                    .y1 = y1,
                    .x2 = x2,
                    .y2 = y2});
  }
  // Plain horizontal lines are clipped once and then use Set, which checks no bounds. Swapping the
  // ends is harmless here because a solid line has no dot pattern that depends on its direction.
  if (y1 == y2 && !dotted && !thick) {
    if (y1 < 0 || y1 >= kScreenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    if (x1 < 0) x1 = 0;
    if (x2 >= kScreenWidth) x2 = kScreenWidth - 1;
    for (int x = x1; x <= x2; ++x) fb.Set(x, y1, c);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  // err weighs the steps along x against those along y. From (0,0) to (3,1) it starts at 2, goes
  // to 1 and then to 3 as y steps, giving (0,0), (1,0), (2,1), (3,1).
  int err = dx - dy;
  int x = x1;
  int y = y1;
  for (int i = 0;; ++i) {
    // i counts the steps in the gaps and off the screen too, so clipping does not shift the dots.
    if (!dotted || (i & 3) < 2) {
      Plot(fb, x, y, c);
      if (thick) {
        if (xMajor) {
          Plot(fb, x, y - 1, c);
          Plot(fb, x, y + 1, c);
        } else {
          Plot(fb, x - 1, y, c);
          Plot(fb, x + 1, y, c);
        }
      }
    }
    // Tested after plotting, so a line whose ends coincide still draws its one pixel.
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

void Line(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  DrawLine(x1, y1, x2, y2);
}

void MoveTo(int x, int y) {
  g_state.cpX = x;
  g_state.cpY = y;
}

void MoveRel(int dx, int dy) { MoveTo(g_state.cpX + dx, g_state.cpY + dy); }

void LineTo(int x, int y) {
  RequireGraphics();
  DrawingPoint();
  DrawLine(g_state.cpX, g_state.cpY, x, y);
  MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(g_state.cpX + dx, g_state.cpY + dy); }

int GetX() { return g_state.cpX; }
int GetY() { return g_state.cpY; }

void Rectangle(int x1, int y1, int x2, int y2) {
  RequireGraphics();
  // Each side starts where the last one ended and is logged as a Line of its own; a dotted pattern
  // starts afresh at each corner.
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
}

}  // namespace kit
