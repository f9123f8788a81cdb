#include "programs/penplot/plotter.h"

#include <string_view>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/text/text.h"

namespace penplot {

namespace {

// Field nodes lie 40 pixels apart between these bounds.
constexpr int kFieldLeft = 20;
constexpr int kFieldRight = 300;
constexpr int kFieldTop = 50;
constexpr int kFieldBottom = 330;
// 280 pixels in steps of 40 make 7 squares, so 8 nodes, on each side. The bounds must stay whole
// steps apart, or the pen could not reach the far edges.
constexpr int kStep = 40;

// The command rows and the x of their first and last cells.
constexpr int kFirstRowY = 374;
constexpr int kSecondRowY = 434;
constexpr int kFirstCellX = 102;
// 27 cells of 19 pixels: 102 + 26 * 19 = 596. Cursor wrapping compares against this value exactly.
constexpr int kLastCellX = 596;
constexpr int kCellW = 19;
constexpr int kCellH = 25;

constexpr char kBlank = ' ';

void DrawTitle() {
  kit::SetColor(4);
  kit::OutTextXY(148, 20, "= ");
  // Glyph by glyph, at a wider pitch than text.
  const auto drawWord = [](std::string_view utf8, int x) {
    // In CP866 each letter is one byte, so the loop sees whole letters; in UTF-8 a Cyrillic letter
    // takes two.
    for (uint8_t code : kit::Cp866(utf8).bytes()) {
      kit::DrawGlyph(kit::GlyphForCp866(code), x, 20, 4);
      x += 15;
    }
  };
  drawWord("ИСПОЛНИТЕЛЬ", 165);
  drawWord("РУЧКА", 340);
  kit::OutTextXY(420, 20, "- 1 = ");
}

void DrawLegend() {
  // The legend in its drawing order: each key's name with its dash, the words, then the ";".
  struct Piece {
    // Key names are placed so that their dash ends at x = 434, 8 pixels before the words at 442:
    // "ENTER -" has 7 characters of 8 pixels, and 378 + 56 = 434.
    int x, y;
    bool glyphText;  // glyph text, or plain text in the 8x8 font
    kit::GlyphLiteral text;
  };
  // One line of the legend a row.
  // clang-format off
  static constexpr Piece kLegend[] = {
      {410, 70, false, "U -"}, {442, 70, true, "вверх"}, {482, 70, false, ";"},
      {410, 90, false, "D -"}, {442, 90, true, "вниз"}, {474, 90, false, ";"},
      {410, 110, false, "L -"}, {442, 110, true, "влево"}, {482, 110, false, ";"},
      {410, 130, false, "R -"}, {442, 130, true, "вправо"}, {490, 130, false, ";"},
      {410, 150, false, "A -"}, {442, 150, true, "поднять"}, {505, 150, true, "перо"}, {537, 150, false, ";"},
      {410, 170, false, "B -"}, {442, 170, true, "опустить"}, {512, 170, true, "перо"}, {544, 170, false, ";"},
      {378, 210, false, "ENTER -"}, {442, 210, true, "выполнить"}, {514, 210, false, ";"},
      {338, 230, false, "BACK SPACE -"}, {442, 230, true, "стереть"}, {499, 230, false, ";"},
      {394, 250, false, "ESC -"}, {442, 250, true, "конец"}, {489, 250, true, "работы"}, {538, 250, false, ";"},
      {370, 270, true, "пробел"}, {426, 270, false, "-"}, {442, 270, true, "очистить"}, {512, 270, true, "клетку"}, {561, 270, false, ";"},
      {362, 290, true, "стрелки"}, {426, 290, false, "-"}, {442, 290, true, "передвинуть"}, {537, 290, true, "рамочку"}, {594, 290, false, ";"},
  };
  // clang-format on
  for (const Piece& p : kLegend) {
    if (p.glyphText) {
      kit::DrawGlyphText(p.x, p.y, 6, kit::Glyphs(p.text));
    } else {
      kit::SetColor(6);
      kit::OutTextXY(p.x, p.y, kit::Text(p.text.utf8.data()));
    }
  }
}

}  // namespace

char Plotter::CommandForKey(int code) {
  // Latin letters in both cases, then the Cyrillic letters on the same keys (CP866).
  struct Entry {
    char command;
    // For U these are U, u and then Г, г, so the layout and the shift state make no difference.
    int codes[4];
  };
  static constexpr Entry kTable[] = {
      {'U', {85, 117, 131, 163}}, {'D', {68, 100, 130, 162}}, {'L', {76, 108, 132, 164}},
      {'R', {82, 114, 138, 170}}, {'A', {65, 97, 148, 228}},  {'B', {66, 98, 136, 168}},
  };
  for (const Entry& e : kTable) {
    for (int c : e.codes) {
      if (c == code) return e.command;
    }
  }
  return 0;
}

// The far edges lie at x + w and y + h, so neighbouring cells share a line: a cell's right edge at
// x + 19 is the next one's left edge. Where frames of two colours meet, the one drawn last wins.
void Plotter::DrawFrame(int x, int y, int colour, int w, int h) {
  kit::SetLineStyle(0, 1, 1);
  kit::SetColor(colour);
  kit::Line(x, y, x + w, y);
  kit::Line(x + w, y, x + w, y + h);
  kit::Line(x + w, y + h, x, y + h);
  kit::Line(x, y + h, x, y);
}

void Plotter::DrawField() {
  kit::SetFillStyle(0, 16);
  kit::SetLineStyle(0, 0, 1);
  // The area reaches one pixel beyond the grid because the pen draws lines three pixels thick; one
  // along the left edge covers x 19 to 21 and has to vanish before the next run.
  kit::Bar(19, 49, 301, 331);
  kit::SetColor(8);
  for (int i = 0; i <= 7; ++i) {
    kit::Line(kFieldLeft + kStep * i, kFieldTop, kFieldLeft + kStep * i, kFieldBottom);
    kit::Line(kFieldLeft, kFieldTop + kStep * i, kFieldRight, kFieldTop + kStep * i);
  }
  // The start dot; its red stays the current colour for the pen's lines.
  kit::SetColor(4);
  kit::Circle(kFieldLeft, kFieldBottom, 2);
  kit::SetFillStyle(1, 4);
  // The fill stops only at colour 4, the circle just drawn, so the grey grid lines crossing the
  // dot do not hold it up.
  kit::FloodFill(kFieldLeft, kFieldBottom, 4);
}

void Plotter::DrawProgramRows(int yNumbers, int yCommands, int first) {
  kit::SetFillStyle(0, 16);
  kit::SetLineStyle(0, 0, 1);
  // Clears the number row and the command row below it, 25 pixels each. Only the picture is
  // emptied; Cells is not touched.
  kit::Bar(20, yNumbers, 615, yNumbers + 50);
  DrawFrame(20, yNumbers, 8, 82, 25);
  DrawFrame(20, yCommands, 8, 82, 25);
  kit::DrawGlyphText(42, yNumbers + 9, 2, kit::Glyphs("Номер"));
  kit::DrawGlyphText(34, yCommands + 10, 2, kit::Glyphs("Команда"));
  for (int n = first; n <= first + kCellsPerRow - 1; ++n) {
    // The first cell of either row gets 83 + 19 = 102 and the last 83 + 19 * 27 = 596, matching
    // kFirstCellX and kLastCellX.
    const int x = 83 + kCellW * (n - first + 1);
    DrawFrame(x, yNumbers, 8, kCellW, kCellH);
    DrawFrame(x, yCommands, 8, kCellW, kCellH);
    kit::SetColor(2);
    // Two digits take 16 of the cell's 19 pixels, so they start further left than a single one.
    kit::OutTextXY(n >= 10 ? x + 3 : x + 7, yNumbers + 10, kit::IntToText(n));
  }
}

void Plotter::DrawScreen() {
  kit::SetFillStyle(10, 1);
  kit::SetLineStyle(0, 1, 1);
  // This has to come first, since it paints over everything it reaches. On a redraw it stops only
  // at colour 2, which is used for the labels and numbers of the program rows, and DrawProgramRows
  // clears those itself.
  kit::FloodFill(10, 10, 2);
  DrawTitle();
  DrawLegend();
  DrawField();
  DrawProgramRows(349, kFirstRowY, 1);
  DrawProgramRows(409, kSecondRowY, kCellsPerRow + 1);
  CursorX = kFirstCellX;
  CursorY = kFirstRowY;
  // Drawn after the grey frames, which would otherwise cover the edges it shares with them.
  DrawFrame(kFirstCellX, kFirstRowY, 13, kCellW, kCellH);
  CursorCell = 1;
}

void Plotter::EraseCommandText() const {
  kit::SetColor(16);
  // The lines stay inside the frame even after RunProgram has left the line three pixels thick:
  // rows 2 to 23 then reach offsets 1 to 24, between the edges at 0 and 25.
  for (int i = 2; i <= 23; ++i) kit::Line(CursorX + 1, CursorY + i, CursorX + 18, CursorY + i);
}

void Plotter::PutCommand(char c) {
  // Text paints only the strokes of its letters, so the old command would show through without
  // this. The cursor stays where it is afterwards.
  EraseCommandText();
  kit::SetColor(4);
  kit::OutTextXY(CursorX + 7, CursorY + 10, kit::Text::FromBytes(std::string_view(&c, 1)));
  Cells[static_cast<size_t>(CursorCell)] = c;
}

void Plotter::MoveCursorRight() {
  CursorX = static_cast<int16_t>(CursorX + kCellW);
  CursorCell += 1;
  // At cell 54 there is nowhere to go: x became 615 and the number 55, and both are set back.
  if (CursorY == kSecondRowY && CursorX > kLastCellX) {
    CursorX = kLastCellX;
    CursorCell = kCellCount;
  }
  // Only the first row gets here. The old cell is turned grey while CursorY still names its row;
  // the number needs no correction, as 27 + 1 is already the first cell of the second row.
  if (CursorX > kLastCellX) {
    DrawFrame(CursorX - kCellW, CursorY, 8, kCellW, kCellH);
    CursorY = kSecondRowY;
    CursorX = kFirstCellX;
  }
  if (CursorX > kFirstCellX) DrawFrame(CursorX - kCellW, CursorY, 8, kCellW, kCellH);
  // The highlight comes after the grey frame because the two cells share an edge.
  DrawFrame(CursorX, CursorY, 13, kCellW, kCellH);
}

void Plotter::MoveCursorLeft() {
  CursorX = static_cast<int16_t>(CursorX - kCellW);
  CursorCell -= 1;
  // The mirror of the right move: at cell 1 the step is undone, giving 102 and 1 again.
  if (CursorY == kFirstRowY && CursorX < kFirstCellX) {
    CursorX = kFirstCellX;
    CursorCell = 1;
  }
  // From cell 28 x drops to 83. The second row's first frame turns grey, then the cursor goes to x
  // = 596 in the first row, where the number is already 27.
  if (CursorX < kFirstCellX) {
    DrawFrame(CursorX + kCellW, CursorY, 8, kCellW, kCellH);
    CursorX = kLastCellX;
    CursorY = kFirstRowY;
  }
  if (CursorX < kLastCellX) DrawFrame(CursorX + kCellW, CursorY, 8, kCellW, kCellH);
  DrawFrame(CursorX, CursorY, 13, kCellW, kCellH);
}

void Plotter::RunProgram() {
  DrawField();
  kit::MoveTo(kFieldLeft, kFieldBottom);
  kit::SetLineStyle(0, 0, 3);
  PenDown = true;
  kit::Verdict verdict;
  verdict.kind = kit::Verdict::Kind::kDrawing;
  RunCells(verdict.segments);
  for (int i = 1; i <= kCellCount; ++i) verdict.commands += Cells[static_cast<size_t>(i)] != kBlank ? 1 : 0;
  kit::ReportVerdict(verdict);
}

void Plotter::RunCells(std::vector<kit::Segment>& drawn) {
  const auto step = [this, &drawn](int dx, int dy) {
    if (PenDown) {
      const int x = kit::GetX(), y = kit::GetY();
      kit::LineRel(dx, dy);
      drawn.push_back({(x - kFieldLeft) / kStep, (y - kFieldTop) / kStep, (x + dx - kFieldLeft) / kStep,
                       (y + dy - kFieldTop) / kStep});
    } else {
      kit::MoveRel(dx, dy);
    }
  };
  for (int i = 1; i <= kCellCount; ++i) {
    switch (Cells[static_cast<size_t>(i)]) {
      case 'A': PenDown = false; break;
      case 'B': PenDown = true; break;
      case 'U':
        if (kit::GetY() - kStep < kFieldTop) return;
        step(0, -kStep);
        break;
      case 'D':
        if (kit::GetY() + kStep > kFieldBottom) return;
        step(0, kStep);
        break;
      case 'L':
        if (kit::GetX() - kStep < kFieldLeft) return;
        step(-kStep, 0);
        break;
      case 'R':
        if (kit::GetX() + kStep > kFieldRight) return;
        step(kStep, 0);
        break;
      default: break;
    }
  }
}

void Plotter::ClearCells() { Cells.fill(kBlank); }

void Plotter::Run() {
  PenDown = true;
  kit::InitGraph(0, 0, "");
  ClearCells();
  DrawScreen();
  for (;;) {
    Key = kBlank;
    Key = kit::ReadKey();
    // The 0 before an extended key is never looked at: the second code alone acts.
    if (Key == 77) MoveCursorRight();
    if (Key == 75) MoveCursorLeft();
    // The key tests exclude one another, since no command code equals 77, 75, 32, 13, 8 or 27; one
    // key causes at most one action.
    if (const char command = CommandForKey(Key); command != 0) PutCommand(command);
    if (Key == 32) PutCommand(kBlank);
    if (Key == 13) RunProgram();
    if (Key == 8) {
      // DrawScreen paints empty cells without looking at Cells. If only the screen were redrawn,
      // the old commands would be invisible but still run.
      ClearCells();
      DrawScreen();
    }
    if (Key == 27) return;
  }
}

}  // namespace penplot
