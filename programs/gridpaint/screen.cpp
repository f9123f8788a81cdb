// The fixed screen: grid, program rows, legend, key strip and hints.
#include <array>
#include <string_view>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "programs/gridpaint/painter.h"
#include "programs/gridpaint/texts.h"

namespace gridpaint {

namespace {

constexpr std::string_view kColumnLetters = "ABCDEFGHIJKLMNO";

// The first cell stands at x + 30, so 380 gives 410. The counts must add up to kCellCount: 4 * 7 +
// 18 = 46.
struct ProgramRow {
  int16_t y;
  int16_t cells;
  int16_t x;  // the label column starts 40 to the left
};
constexpr std::array<ProgramRow, 5> kProgramRows = {{
    {70, 7, 380},
    {147, 7, 380},
    {225, 7, 380},
    {303, 7, 380},
    {381, 18, 50},
}};

}  // namespace

// Leaves the line style solid and the colour set; later drawing inherits both.
void Painter::DrawFrame(int x, int y, int colour, int w, int h) {
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
  kit::SetColor(colour);
  kit::Line(x, y, x + w, y);
  kit::Line(x + w, y, x + w, y + h);
  kit::Line(x + w, y + h, x, y + h);
  kit::Line(x, y + h, x, y);
}

void Painter::DrawKeyBox(int x, int y, int colour, const Text& text) {
  kit::SetColor(colour);
  for (int i = 0; i <= 14; ++i) kit::Line(x, y + i, x + 17, y + i);
  kit::SetColor(0);
  kit::OutTextXY(x + 2, y + 4, text);
}

// Blackens the inside before drawing lines, so it also removes painted squares and the help text.
// The lines in colour 8 are the borders at which RunProgram's flood fills stop.
void Painter::DrawGrid() {
  kit::SetColor(0);
  for (int i = 1; i <= 300; ++i) kit::Line(31, 70 + i, 329, 70 + i);
  for (int k = 0; k <= 15; ++k) {
    const int p = 30 + 20 * k;
    kit::SetColor(8);
    kit::Line(p, 70, p, 370);
    kit::Line(30, 70 + 20 * k, 330, 70 + 20 * k);
    if (k >= 1) {
      kit::SetColor(7);
      // Two-digit numbers start at 10 so that their last digit, 8 pixels on, lines up at 18.
      kit::OutTextXY(k <= 9 ? 18 : 10, 57 + 20 * k, kit::IntToText(k));
      kit::OutTextXY(17 + 20 * k, 57, kit::Text::FromBytes(kColumnLetters.substr(k - 1, 1)));
    }
  }
  kit::SetColor(4);
  kit::Line(28, 68, 332, 68);
  kit::Line(28, 372, 332, 372);
  kit::Line(28, 68, 28, 372);
  kit::Line(332, 68, 332, 372);
}

void Painter::DrawProgramRow(int y, int n, int x) {
  DrawFrame(x - 40, y, 8, 30 * n + 70, 60);
  kit::SetColor(0);
  for (int i = 1; i <= 38; ++i) kit::Line(x - 38, y + 20 + i, x + 28 + 30 * n, y + 20 + i);
  kit::SetFillStyle(kit::CloseDotFill, 1);
  // Runs before the inner dividers exist: the outer frame in colour 8 holds the fill in, and one
  // seed reaches the whole row.
  kit::FloodFill(x, y + 25, 8);

  for (int i = 0; i < 3; ++i) DrawFrame(x - 40, y + 20 * i, 8, 70, 20);
  for (int i = 0; i < 3; ++i) {
    kit::SetColor(2);
    kit::DrawGlyphText(x - 29, y + 7 + 20 * i, 2, kit::Glyphs(kRowLabels[i]));
  }

  int cellX = x;
  for (int c = 0; c < n; ++c) {
    // Counts on from row to row, so the second row starts at 8.
    ++RunningNumber;
    cellX += 30;
    for (int i = 0; i < 3; ++i) DrawFrame(cellX, y + 20 * i, 8, 30, 20);
    kit::SetColor(2);
    kit::OutTextXY(RunningNumber < 10 ? cellX + 13 : cellX + 9, y + 7, kit::IntToText(RunningNumber));
  }
}

void Painter::DrawScreen() {
  kit::SetFillStyle(kit::WideDotFill, 1);
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
  kit::FloodFill(10, 10, 2);

  // DrawProgramRow counts on from here, so a redraw after Backspace numbers from 1 again.
  RunningNumber = 0;
  DrawGrid();

  DrawTexts(TitleTexts());

  for (const ProgramRow& row : kProgramRows) DrawProgramRow(row.y, row.cells, row.x);

  for (const LegendEntry& entry : Legend()) {
    DrawKeyBox(entry.x, kLegendY, entry.colour, kit::Text(entry.key));
    kit::SetColor(7);
    kit::DrawGlyphText(entry.x + 20, kLegendY + 4, 7, kit::Glyphs(entry.name));
  }

  kit::SetColor(8);
  kit::Line(18, 29, 622, 29);
  kit::Line(18, 47, 622, 47);
  kit::SetColor(0);
  for (int i = 30; i <= 46; ++i) kit::Line(19, i, 620, i);
  DrawTexts(KeyStripTexts());

  DrawTexts(HintTexts(), false);

  // Drawn last to cover the cell's borders in colour 8; the three members below must match it.
  // Cells is left alone, so a caller that wants an empty program clears it first.
  DrawFrame(410, 90, 13, 30, 40);
  CursorX = 410;
  CursorY = 90;
  CursorCell = 1;
}

}  // namespace gridpaint
