// The large glyph set: cells, colour left set, erasing by redrawing, the question's cells.
#include "programs/hanoi/large_glyphs.h"

#include <gtest/gtest.h>

#include "tests/hanoi/hanoi_fixture.h"

namespace {

using hanoi_test::Draw;
using screen_test::CountColour;

// Counts the pixels of the whole picture that are not background, whatever their colour.
int Lit(const kit::Framebuffer& f) {
  int n = 0;
  for (uint8_t p : f.pixels) n += p != 0 ? 1 : 0;
  return n;
}

TEST(LargeGlyphs, EachStaysInItsCellAndLeavesItsColourSet) {
  for (char32_t letter : hanoi::LargeGlyphLetters()) {
    int colourAfter = -1;
    const auto f = Draw([&] {
      hanoi::DrawLargeGlyph(letter, 100, 100, 13);
      colourAfter = kit::GetColor();
      // A bar of one pixel in the corner makes the current fill visible in the picture.
      kit::Bar(0, 0, 0, 0);  // in the fill the glyph left set
    });
    const int inCell = CountColour(f, 100, 100, 113, 113, 13);
    const int below = CountColour(f, 100, 114, 113, 115, 13);
    EXPECT_GT(inCell, 20) << static_cast<uint32_t>(letter);
    // A glyph may reach two rows below its 14 by 14 cell. The extra 1 is the corner pixel; any
    // more lit pixels lie outside or have another colour.
    EXPECT_EQ(inCell + below + 1, Lit(f)) << static_cast<uint32_t>(letter) << ": nothing outside the cell";
    EXPECT_EQ(f.At(0, 0), 13);
    EXPECT_EQ(colourAfter, 13);
  }
}

TEST(LargeGlyphs, TitleOrnamentMarksBothSides) {
  const auto f = Draw([] { hanoi::DrawTitle(2); });
  EXPECT_GT(CountColour(f, 168, 24, 179, 31, 2), 0);
  EXPECT_GT(CountColour(f, 456, 24, 467, 31, 2), 0);
  // The gaps between the ornaments and the title stay empty over the full height.
  EXPECT_EQ(CountColour(f, 180, 0, 199, 479, 2) + CountColour(f, 438, 0, 455, 479, 2), 0);
  EXPECT_EQ(CountColour(f, 168, 20, 467, 35, 2), Lit(f));
}

// Drawing in colour 0 clears the screen only if it covers every pixel that the nine earlier
// colours lit.
TEST(LargeGlyphs, RedrawingInColourZeroErases) {
  const auto f = Draw([] {
    for (int c = 1; c <= 9; ++c) {
      hanoi::DrawPrompt(c);
      hanoi::DrawBanner(c);
    }
    hanoi::DrawPrompt(0);
    hanoi::DrawBanner(0);
  });
  EXPECT_EQ(Lit(f), 0);
}

TEST(LargeGlyphs, QuestionGlyphsFallIntoTheBlankCells) {
  const auto text = Draw([] {
    kit::SetTextStyle(0, 0, 2);
    // Ten characters of 16 pixels centred on 320 start at x 240, with blanks in cells 0 to 2, 4, 6
    // and 8.
    kit::SetTextJustify(kit::CenterText, kit::CenterText);
    kit::OutTextXY(320, 400, "   ? ( / )");
  });
  const auto glyphs = Draw([] { hanoi::DrawQuestionGlyphs(1); });
  for (int y = 380; y < 420; ++y) {
    for (int x = 230; x < 410; ++x) {
      if (glyphs.At(x, y) == 0) continue;
      EXPECT_EQ(text.At(x, y), 0) << x << "," << y << ": a glyph on a character";
      const int cell = (x - 240) / 16;
      // The test for x from 240 is needed because division rounds towards zero: x 230 gives -10 /
      // 16, which is 0 and would pass as the first cell. Cell 4 is blank too, but must stay free
      // of glyphs.
      EXPECT_TRUE(x >= 240 && (cell <= 2 || cell == 6 || cell == 8)) << x << "," << y;
    }
  }
}

}  // namespace
