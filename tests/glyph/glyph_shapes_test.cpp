#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "tests/support/screen_test.h"

namespace {

using kit::Framebuffer;

// The 8x8 cell of a glyph drawn alone, as 64 flags.
std::vector<bool> Cell(const Framebuffer& f, int x, int y) {
  std::vector<bool> cell;
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) cell.push_back(f.At(x + dx, y + dy) != 0);
  }
  return cell;
}

// All 66 glyphs on a 16-pixel grid (and glyph 32's second shape after them), then a line of
// real words at the size they are read at. Shot to be looked at, enlarged, by a person.
void GlyphSheet() {
  kit::InitGraph(0, 0, "");
  for (int n = 1; n <= kit::kGlyphCount; ++n) {
    kit::DrawGlyph(n, 16 + ((n - 1) % 11) * 16, 16 + ((n - 1) / 11) * 16, 15);
  }
  kit::SetGlyphVariant(kit::GlyphVariant::Alternate32);
  kit::DrawGlyph(32, 16, 16 + 6 * 16, 14);
  kit::SetGlyphVariant(kit::GlyphVariant::Standard);
  kit::DrawGlyphText(16, 140, 15, kit::Glyphs("Новая задача  Помощь  Выход"));
  kit::DrawGlyphText(16, 156, 10, kit::Glyphs("СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК"));
  kit::DrawGlyphText(16, 172, 11, kit::Glyphs("съешь же ещё этих мягких французских булок"));
  kit::DrawGlyphText(16, 188, 14, kit::Glyphs("Йод  йод  Юла  юла  Щука  щука  Дыня  дыня"));
  kit::ReadKey();
}

int GlyphX(int n) { return 16 + ((n - 1) % 11) * 16; }
int GlyphY(int n) { return 16 + ((n - 1) / 11) * 16; }

TEST(GlyphShapes, EachGlyphIsItsOwnShapeInsideItsCell) {
  const auto run = screen_test::RunScript(GlyphSheet, "shot glyph_sheet.png\n");
  const Framebuffer& f = run.Shot("glyph_sheet.png");
  std::set<std::vector<bool>> seen;
  for (int n = 1; n <= kit::kGlyphCount; ++n) {
    const int x = GlyphX(n), y = GlyphY(n);
    // The whole 16x16 square around the cell holds only the glyph's own pixels.
    const int inside = screen_test::CountColour(f, x, y, x + 7, y + 7, 15);
    EXPECT_GE(inside, 5) << "glyph " << n;
    EXPECT_EQ(screen_test::CountColour(f, x - 4, y - 4, x + 11, y + 11, 15), inside) << "glyph " << n;
    EXPECT_TRUE(seen.insert(Cell(f, x, y)).second) << "glyph " << n << " repeats another";
  }
  EXPECT_NE(Cell(f, 16, 16 + 6 * 16), Cell(f, GlyphX(32), GlyphY(32)));
  EXPECT_EQ(screen_test::CountColour(f, 12, 108, 27, 123, 14), screen_test::CountColour(f, 16, 112, 23, 119, 14));
}

TEST(GlyphShapes, SmallLettersAreLowerThanCapitals) {
  const auto run = screen_test::RunScript(GlyphSheet, "");
  const Framebuffer& f = run.result.screen;
  // Rows 0..1 of a cell are for capitals, ascenders (б, ф) and the marks of ё and й.
  const std::set<int> tall = {35, 40, 44, 55};
  for (int n = 1; n <= kit::kGlyphCount; ++n) {
    const int top = screen_test::CountColour(f, GlyphX(n), GlyphY(n), GlyphX(n) + 7, GlyphY(n) + 1, 15);
    if (n <= 33) {
      EXPECT_GT(top, 0) << "capital " << n << " does not reach the top";
    } else if (tall.count(n) == 0) {
      EXPECT_EQ(top, 0) << "small letter " << n << " reaches capital height";
    }
  }
}

TEST(GlyphShapes, DrawnInTheCurrentLineStyle) {
  int colourAfter = -1;
  const auto run = screen_test::RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        kit::SetLineStyle(0, 0, 3);
        kit::DrawGlyph(4, 100, 100, 12);  // Г: two straight strokes
        colourAfter = kit::GetColor();
        kit::ReadKey();
      },
      "");
  const Framebuffer& f = run.result.screen;
  // The thick strokes spill one pixel either side of the thin ones.
  EXPECT_EQ(f.At(100, 99), 12);
  EXPECT_EQ(f.At(99, 103), 12);
  EXPECT_EQ(colourAfter, 12);
}

}  // namespace
