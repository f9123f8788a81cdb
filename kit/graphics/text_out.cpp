// OutTextXY with the built-in 8x8 font.
#include "kit/graphics/draw_log.h"
#include "kit/graphics/font8x8.h"
#include "kit/graphics/graphics.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

int TextWidth(const Text& text) { return static_cast<int>(text.size()) * 8 * Gfx().textSize; }
int TextHeight(const Text&) { return 8 * Gfx().textSize; }

void OutTextXY(int x, int y, const Text& text) {
  RequireGraphics();
  const GraphicsState& g = Gfx();
  const int size = g.textSize;
  const int width = TextWidth(text);
  const int height = 8 * size;
  int left = x;
  if (g.justifyH == CenterText) left = x - width / 2;
  if (g.justifyH == RightText) left = x - width;
  int top = y;
  if (g.justifyV == CenterText) top = y - height / 2;
  if (g.justifyV == BottomText) top = y - height;
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back(
        {.kind = DrawOp::Kind::Text, .colour = g.colour, .x1 = left, .y1 = top, .textSize = size, .text = text});
  }

  CountDrawn(text.size() * 64 * static_cast<uint64_t>(size) * static_cast<uint64_t>(size));
  Framebuffer& fb = Screen();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto& rows = Font8x8()[text[i]];
    const int cellX = left + static_cast<int>(i) * 8 * size;
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = rows[static_cast<size_t>(row)];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (!((bits >> (7 - col)) & 1)) continue;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) {
            Plot(fb, cellX + col * size + dx, top + row * size + dy, g.colour);
          }
        }
      }
    }
  }
}

}  // namespace kit
