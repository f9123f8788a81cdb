#pragma once
// Runs the painter on a replay script and keeps both the shots and the program's state.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "kit/graphics/font8x8.h"
#include "programs/gridpaint/painter.h"
#include "tests/support/screen_test.h"

namespace gridpaint_test {

struct PainterRun {
  gridpaint::Painter painter;
  screen_test::ScriptRun run;
  const kit::Framebuffer& Shot(const std::string& name) const { return run.Shot(name); }
  const gridpaint::ProgramCell& Cell(int n) const { return painter.Cells[static_cast<size_t>(n)]; }
};

inline PainterRun RunKeys(std::string_view script) {
  PainterRun r;
  r.run = screen_test::RunScript([&r] { r.painter.Run(); }, script, {.mouse = false});
  return r;
}

// The 19x19 inside of a grid square; column 1..15 is "A".."O", row 1..15 from the top.
inline int SquareCount(const kit::Framebuffer& f, int column, int row, int colour) {
  const int x = 30 + 20 * (column - 1);
  const int y = 70 + 20 * (row - 1);
  return screen_test::CountColour(f, x + 1, y + 1, x + 19, y + 19, colour);
}
constexpr int kSquareArea = 19 * 19;

// Top-left of the cursor frame over program cell n (1..46).
struct CellPlace {
  int x;
  int y;
};
inline CellPlace PlaceOf(int n) {
  if (n >= 29) return {80 + 30 * (n - 29), 401};
  static constexpr int kRowY[4] = {90, 167, 245, 323};
  return {410 + 30 * ((n - 1) % 7), kRowY[(n - 1) / 7]};
}

// The outline of a 30x40 frame at (x, y) is all of one colour.
inline bool FrameIs(const kit::Framebuffer& f, CellPlace p, int colour) {
  const int outline = 2 * 31 + 2 * 39;
  return screen_test::CountColour(f, p.x, p.y, p.x + 30, p.y, colour) +
             screen_test::CountColour(f, p.x, p.y + 40, p.x + 30, p.y + 40, colour) +
             screen_test::CountColour(f, p.x, p.y + 1, p.x, p.y + 39, colour) +
             screen_test::CountColour(f, p.x + 30, p.y + 1, p.x + 30, p.y + 39, colour) ==
         outline;
}
// A cell not under the cursor: grey, but for an edge it shares with the cursor frame.
inline bool FrameIsGrey(const kit::Framebuffer& f, CellPlace p) {
  for (int x = p.x; x <= p.x + 30; ++x) {
    for (int y : {p.y, p.y + 40}) {
      if (f.At(x, y) != 8 && f.At(x, y) != 13) return false;
    }
  }
  for (int y = p.y; y <= p.y + 40; ++y) {
    for (int x : {p.x, p.x + 30}) {
      if (f.At(x, y) != 8 && f.At(x, y) != 13) return false;
    }
  }
  return true;
}

// Pixels of the built-in font's text drawn at (x, y) that are not in the colour: 0 when the text
// is there, in place and in that colour.
inline int TextMisses(const kit::Framebuffer& f, int x, int y, std::string_view text, int colour) {
  int misses = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const kit::Glyph8x8& glyph = kit::Font8x8()[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        if ((glyph[static_cast<size_t>(row)] & (0x80 >> bit)) == 0) continue;
        misses += f.At(x + 8 * static_cast<int>(i) + bit, y + row) != colour ? 1 : 0;
      }
    }
  }
  return misses;
}

// Screens must match pixel for pixel.
#define EXPECT_SAME_SCREEN(a, b) \
  EXPECT_EQ(screen_test::CountDifferences((a), (b)), 0) << screen_test::DescribeDifferences((a), (b))

}  // namespace gridpaint_test
