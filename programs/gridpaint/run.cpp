// Running the program on the grid, and the help that is shown over it.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/verdict_report.h"
#include "programs/gridpaint/painter.h"
#include "programs/gridpaint/texts.h"

namespace gridpaint {

void Painter::RunProgram() {
  for (int k = 1; k <= 15; ++k) {
    for (int r = 1; r <= 15; ++r) {
      kit::SetFillStyle(kit::SolidFill, 0);
      kit::FloodFill(20 * k + 20, 20 * r + 60, 8);
    }
  }
  // Every cell that names a square has a letter, so the first column is only a safe start.
  int x = 40;
  // The run's picture, square by square, for its verdict.
  kit::Verdict verdict;
  verdict.kind = kit::Verdict::Kind::kPainting;
  for (int c = 1; c <= kCellCount; ++c) {
    const ProgramCell& cell = Cells[static_cast<size_t>(c)];
    if (cell.Letter >= 'A' && cell.Letter <= 'O') {
      x = 40 + 20 * (cell.Letter - 'A');
      ++verdict.commands;  // a command names a square; a cleared cell holds none
    }
    if (cell.Number >= 1 && cell.Number <= 15) {
      kit::SetFillStyle(kit::SolidFill, cell.Colour);
      kit::FloodFill(x, 60 + 20 * cell.Number, 8);
      verdict.squares[static_cast<size_t>(cell.Number - 1)][static_cast<size_t>((x - 40) / 20)] =
          static_cast<uint8_t>(cell.Colour % 16);
    }
  }
  kit::ReportVerdict(verdict);
}

void Painter::ShowKeyHelp() {
  kit::SetColor(0);
  for (int i = 1; i <= 299; ++i) kit::Line(31, 70 + i, 329, 70 + i);
  DrawTexts(HelpTexts());
  kit::ReadKey();  // the second code of an extended key stays for the main loop
  DrawGrid();
}

}  // namespace gridpaint
