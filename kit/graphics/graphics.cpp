#include "kit/graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "kit/graphics/draw_log.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

void GraphicsNotOpen() {
  std::string message = "Graphics error: graphics not initialized";
  message += Gfx().failure.empty() ? " (InitGraph was not called)" : " (" + Gfx().failure + ")";
  CurrentBackend().WriteConsole(message + "\n", true);
  throw ProgramExit{1};
}

void InitGraph(int /*driver*/, int /*mode*/, const char* /*path*/) {
  std::string reason;
  bool opened = CurrentBackend().OpenScreen(reason);
  Gfx() = GraphicsState{};
  if (!opened) {
    Gfx().result = grNotDetected;
    Gfx().failure = reason.empty() ? "no display" : reason;
    return;
  }
  Gfx().open = true;
  Framebuffer& fb = Screen();
  fb.pixels.fill(0);
  fb.changed = true;
  ++fb.changes;
  for (uint32_t& row : fb.rowChanges) ++row;
}

int GraphResult() {
  // As on the platform it stands in for, reading the result clears it.
  return std::exchange(Gfx().result, grOk);
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNotDetected:
      return "Graphics hardware not detected" + (Gfx().failure.empty() ? std::string() : ": " + Gfx().failure);
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

void SetColor(int colour) { Gfx().colour = static_cast<uint8_t>(colour & 15); }
int GetColor() { return Gfx().colour; }

void SetLineStyle(int style, unsigned /*pattern*/, int thickness) {
  Gfx().lineStyle = style == DottedLn ? DottedLn : SolidLn;
  Gfx().thickness = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void SetFillStyle(int pattern, int colour) {
  Gfx().fillPattern = pattern;
  Gfx().fillColour = static_cast<uint8_t>(colour & 15);
}

void SetTextStyle(int /*font*/, int /*direction*/, int size) { Gfx().textSize = size < 1 ? 1 : size; }

void SetTextJustify(int horizontal, int vertical) {
  Gfx().justifyH = horizontal;
  Gfx().justifyV = vertical;
}

void PutPixel(int x, int y, int colour) {
  RequireGraphics();
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = DrawOp::Kind::Pixel, .colour = static_cast<uint8_t>(colour & 15), .x1 = x, .y1 = y});
  }
  CountDrawn(1);
  Plot(Screen(), x, y, static_cast<uint8_t>(colour & 15));
}

int GetPixel(int x, int y) {
  RequireGraphics();
  return Framebuffer::Inside(x, y) ? Screen().At(x, y) : 0;
}

namespace {

// A thin line along a row or a column, as Bresenham would draw it: without its steps, which
// most of the lines the programs draw (panels, frames, glyph strokes) would spend their time on.
void DrawStraight(Framebuffer& fb, int x1, int y1, int x2, int y2, uint8_t c, bool dotted) {
  if (!dotted) {
    if (y1 == y2) {
      if (y1 < 0 || y1 >= kScreenHeight) return;
      if (x1 > x2) std::swap(x1, x2);
      x1 = std::max(x1, 0);
      x2 = std::min(x2, kScreenWidth - 1);
      if (x1 <= x2) fb.SetRun(y1, x1, x2, c);
      return;
    }
    if (x1 < 0 || x1 >= kScreenWidth) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, kScreenHeight - 1);
    for (int y = y1; y <= y2; ++y) fb.Set(x1, y, c);
    return;
  }
  // Dotted: 2 on, 2 off, counted from the first point whichever way the line runs.
  const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
  const int dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  if (!Framebuffer::Inside(x1, y1) || !Framebuffer::Inside(x2, y2)) {
    for (int i = 0; i <= length; ++i) {
      if ((i & 3) < 2) Plot(fb, x1 + i * dx, y1 + i * dy, c);
    }
    return;
  }
  for (int i = 0; i <= length; ++i) {
    if ((i & 3) < 2) fb.Set(x1 + i * dx, y1 + i * dy, c);
  }
}

// Bresenham from the first point to the last, both included. A dotted line is 2 pixels on and 2 off,
// counted from the first pixel; a thick line adds the neighbours across the line's main direction.
void DrawLine(int x1, int y1, int x2, int y2) {
  Framebuffer& fb = Screen();
  const uint8_t c = Gfx().colour;
  const bool dotted = Gfx().lineStyle == DottedLn;
  const bool thick = Gfx().thickness == ThickWidth;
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
  // A solid row is compared eight pixels at a time.
  const auto length = static_cast<uint64_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1))) + 1;
  CountDrawn(y1 == y2 && !dotted && !thick ? length / 8 + 1 : length * (thick ? 3 : 1));
  if (!thick && (y1 == y2 || x1 == x2)) {
    DrawStraight(fb, x1, y1, x2, y2, c, dotted);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  const bool xMajor = dx >= dy;
  int err = dx - dy;
  int x = x1;
  int y = y1;
  for (int i = 0;; ++i) {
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
  Gfx().cpX = x;
  Gfx().cpY = y;
}

void MoveRel(int dx, int dy) { MoveTo(Gfx().cpX + dx, Gfx().cpY + dy); }

void LineTo(int x, int y) {
  RequireGraphics();
  DrawingPoint();
  DrawLine(Gfx().cpX, Gfx().cpY, x, y);
  MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(Gfx().cpX + dx, Gfx().cpY + dy); }

int GetX() { return Gfx().cpX; }
int GetY() { return Gfx().cpY; }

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
