/*
 * Lets the user fill two rows of cells with one-letter commands and draws them as a pen path on a
 * grid. Run reads the keys; letters pass through CommandForKey to PutCommand, which stores them in
 * Cells and shows them under the cursor, and RunProgram replays Cells from the first to the last.
 * CursorX, CursorY and CursorCell describe one cell and must change together. The pen's position
 * is not stored here: it is the graphics library's current point. DrawScreen draws empty rows, so
 * ClearCells has to run before it.
 */
#include "penplot/plotter.h"

#include <string_view>

#include "common/glyph_font.h"
#include "common/graphics.h"
#include "common/keyboard.h"
#include "common/text.h"

namespace penplot {

namespace {

// Field nodes lie 40 pixels apart between these bounds.
constexpr int kFieldLeft = 20;
constexpr int kFieldRight = 300;
constexpr int kFieldTop = 50;
constexpr int kFieldBottom = 330;
// Both sides of the field are 280 pixels, which gives 7 steps and 8 nodes a side. The bounds must
// stay a whole number of steps apart for the pen to reach the edges.
constexpr int kStep = 40;

// The command rows and the x of their first and last cells.
constexpr int kFirstRowY = 374;
constexpr int kSecondRowY = 434;
constexpr int kFirstCellX = 102;
// 102 + 26 * 19 = 596, so a row holds 27 cells; kCellsPerRow has to agree with this.
constexpr int kLastCellX = 596;
constexpr int kCellW = 19;
constexpr int kCellH = 25;

constexpr char kBlank = ' ';

void DrawTitle() {
  kit::SetColor(4);
  kit::OutTextXY(148, 20, "= ");
  // Glyph by glyph, at a wider pitch than text.
  const auto drawWord = [](std::string_view utf8, int x) {
    // Converting to CP866 first gives one byte a letter, so the pitch advances once per letter and
    // not once per UTF-8 byte.
    for (uint8_t code : kit::Cp866(utf8).bytes()) {
      kit::DrawGlyph(kit::GlyphForCp866(code), x, 20, 4);
      // Eleven letters from x = 165 end at 330, which leaves a 10-pixel gap before the second word
      // at 340.
      x += 15;
    }
  };
  drawWord("ИСПОЛНИТЕЛЬ", 165);
  drawWord("РУЧКА", 340);
  kit::OutTextXY(420, 20, "- 1 = ");
}

// Key names start at different x so that their dashes share a column: each extra character moves
// the start 8 pixels left, from 410 for three characters to 378 for seven and 338 for twelve.
// Cyrillic goes through glyph strings because a Text literal may hold only ASCII.
void DrawLegend() {
  struct Line {
    int y;
    const char* key;  // plain text with its dash
    int keyX;
  };
  const auto plain = [](int x, int y, const kit::Text& text) {
    kit::SetColor(6);
    kit::OutTextXY(x, y, text);
  };
  const auto glyphs = [](int x, int y, const kit::GlyphString& text) { kit::DrawGlyphText(x, y, 6, text); };

  plain(410, 70, "U -");
  glyphs(442, 70, kit::Glyphs("вверх"));
  plain(482, 70, ";");

  plain(410, 90, "D -");
  glyphs(442, 90, kit::Glyphs("вниз"));
  plain(474, 90, ";");

  plain(410, 110, "L -");
  glyphs(442, 110, kit::Glyphs("влево"));
  plain(482, 110, ";");

  plain(410, 130, "R -");
  glyphs(442, 130, kit::Glyphs("вправо"));
  plain(490, 130, ";");

  plain(410, 150, "A -");
  glyphs(442, 150, kit::Glyphs("поднять"));
  glyphs(505, 150, kit::Glyphs("перо"));
  plain(537, 150, ";");

  plain(410, 170, "B -");
  glyphs(442, 170, kit::Glyphs("опустить"));
  glyphs(512, 170, kit::Glyphs("перо"));
  plain(544, 170, ";");

  plain(378, 210, "ENTER -");
  glyphs(442, 210, kit::Glyphs("выполнить"));
  plain(514, 210, ";");

  plain(338, 230, "BACK SPACE -");
  glyphs(442, 230, kit::Glyphs("стереть"));
  plain(499, 230, ";");

  plain(394, 250, "ESC -");
  glyphs(442, 250, kit::Glyphs("конец"));
  glyphs(489, 250, kit::Glyphs("работы"));
  plain(538, 250, ";");

  glyphs(370, 270, kit::Glyphs("пробел"));
  plain(426, 270, "-");
  glyphs(442, 270, kit::Glyphs("очистить"));
  glyphs(512, 270, kit::Glyphs("клетку"));
  plain(561, 270, ";");

  glyphs(362, 290, kit::Glyphs("стрелки"));
  plain(426, 290, "-");
  glyphs(442, 290, kit::Glyphs("передвинуть"));
  glyphs(537, 290, kit::Glyphs("курсор"));
  plain(594, 290, ";");
}

}  // namespace

// Returns the Latin capital for any of a key's four codes, so 85, 117, 131 and 163 all give 'U',
// or 0 for other codes. The arrow codes 75 and 77 are not in the table, so moving the cursor
// writes nothing.
char Plotter::CommandForKey(int code) {
  // Latin letters in both cases, then the Cyrillic letters on the same keys (CP866).
  struct Entry {
    char command;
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

// The right and bottom edges lie at x + w and y + h, so neighbouring cells share an edge and the
// frame drawn last decides its colour. The line style and colour are left changed for the caller.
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
  // One pixel wider than the field on each side, so the outer grid lines are wiped along with the
  // old path.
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
  // The fill stops at colour 4, so the circle must already be drawn in it; the grid lines in
  // colour 8 do not hold it back.
  kit::FloodFill(kFieldLeft, kFieldBottom, 4);
}

// The background bar is 50 pixels high for two rows of 25, so yCommands must be yNumbers + 25, as
// in 349 and 374. The parameter first is the number shown in the leftmost cell.
void Plotter::DrawProgramRows(int yNumbers, int yCommands, int first) {
  kit::SetFillStyle(0, 16);
  kit::SetLineStyle(0, 0, 1);
  kit::Bar(20, yNumbers, 615, yNumbers + 50);
  DrawFrame(20, yNumbers, 8, 82, 25);
  DrawFrame(20, yCommands, 8, 82, 25);
  kit::DrawGlyphText(42, yNumbers + 9, 2, kit::Glyphs("Номер"));
  kit::DrawGlyphText(34, yCommands + 10, 2, kit::Glyphs("Команда"));
  for (int n = first; n <= first + kCellsPerRow - 1; ++n) {
    // For n equal to first this is 83 + 19 = 102, the x where the cursor starts.
    const int x = 83 + kCellW * (n - first + 1);
    DrawFrame(x, yNumbers, 8, kCellW, kCellH);
    DrawFrame(x, yCommands, 8, kCellW, kCellH);
    kit::SetColor(2);
    // Two-digit numbers start 4 pixels further left to stay centred in the cell.
    kit::OutTextXY(n >= 10 ? x + 3 : x + 7, yNumbers + 10, kit::IntToText(n));
  }
}

void Plotter::DrawScreen() {
  kit::SetFillStyle(10, 1);
  kit::SetLineStyle(0, 1, 1);
  // The background fill comes first, since everything else is drawn on top of it.
  kit::FloodFill(10, 10, 2);
  DrawTitle();
  DrawLegend();
  DrawField();
  DrawProgramRows(349, kFirstRowY, 1);
  DrawProgramRows(409, kSecondRowY, kCellsPerRow + 1);
  CursorX = kFirstCellX;
  CursorY = kFirstRowY;
  // Colour 13 marks the cell under the cursor, 8 the others. The three cursor fields are set to
  // match this frame.
  DrawFrame(kFirstCellX, kFirstRowY, 13, kCellW, kCellH);
  CursorCell = 1;
}

// The lines cover only the inside of the 19 by 25 cell, so the cursor frame survives.
void Plotter::EraseCommandText() const {
  kit::SetColor(16);
  for (int i = 2; i <= 23; ++i) kit::Line(CursorX + 1, CursorY + i, CursorX + 18, CursorY + i);
}

// The cell is wiped first, or the new letter would land on top of the old one. A blank therefore
// clears the cell, and the cursor stays where it is.
void Plotter::PutCommand(char c) {
  EraseCommandText();
  kit::SetColor(4);
  kit::OutTextXY(CursorX + 7, CursorY + 10, kit::Text::FromBytes(std::string_view(&c, 1)));
  Cells[static_cast<size_t>(CursorCell)] = c;
}

// Moves first and corrects afterwards. The end of the second row is tested before the wrap,
// otherwise the cursor would jump from the last cell back to the start of that row.
void Plotter::MoveCursorRight() {
  CursorX = static_cast<int16_t>(CursorX + kCellW);
  CursorCell += 1;
  if (CursorY == kSecondRowY && CursorX > kLastCellX) {
    CursorX = kLastCellX;
    CursorCell = kCellCount;
  }
  // From cell 27 x becomes 615: the frame at 596 is restored and the cursor goes to x = 102 below.
  // CursorCell is already 28 and needs no change.
  if (CursorX > kLastCellX) {
    DrawFrame(CursorX - kCellW, CursorY, 8, kCellW, kCellH);
    CursorY = kSecondRowY;
    CursorX = kFirstCellX;
  }
  if (CursorX > kFirstCellX) DrawFrame(CursorX - kCellW, CursorY, 8, kCellW, kCellH);
  // Drawn after the old cell's frame, because the two share an edge that must end up in the
  // cursor's colour.
  DrawFrame(CursorX, CursorY, 13, kCellW, kCellH);
}

// Mirror of MoveCursorRight: it stops at cell 1, and from cell 28 it wraps to x = 596 in the first
// row, where the decrement has already made CursorCell 27.
void Plotter::MoveCursorLeft() {
  CursorX = static_cast<int16_t>(CursorX - kCellW);
  CursorCell -= 1;
  if (CursorY == kFirstRowY && CursorX < kFirstCellX) {
    CursorX = kFirstCellX;
    CursorCell = 1;
  }
  if (CursorX < kFirstCellX) {
    DrawFrame(CursorX + kCellW, CursorY, 8, kCellW, kCellH);
    CursorX = kLastCellX;
    CursorY = kFirstRowY;
  }
  if (CursorX < kLastCellX) DrawFrame(CursorX + kCellW, CursorY, 8, kCellW, kCellH);
  DrawFrame(CursorX, CursorY, 13, kCellW, kCellH);
}

// Each run starts afresh from the bottom left node with the pen down. The thick line style is set
// after DrawField, which sets a thin one, while the red colour DrawField leaves is kept for the
// path.
void Plotter::RunProgram() {
  DrawField();
  kit::MoveTo(kFieldLeft, kFieldBottom);
  kit::SetLineStyle(0, 0, 3);
  PenDown = true;
  // Both calls move the library's current point, so the bounds checks below see the right position
  // with the pen up too.
  const auto step = [this](int dx, int dy) {
    if (PenDown) {
      kit::LineRel(dx, dy);
    } else {
      kit::MoveRel(dx, dy);
    }
  };
  for (int i = 1; i <= kCellCount; ++i) {
    switch (Cells[static_cast<size_t>(i)]) {
      case 'A': PenDown = false; break;
      case 'B': PenDown = true; break;
      case 'U':
        // A step off the field ends the whole run and leaves the path drawn so far. From y = 330
        // seven steps up reach 50; an eighth would give 10 and stops.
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
      // Blank cells are passed over, so gaps between commands do no harm.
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
    if (const char command = CommandForKey(Key); command != 0) PutCommand(command);
    if (Key == 32) PutCommand(kBlank);
    if (Key == 13) RunProgram();
    // Clearing comes before the redraw, which shows empty rows, wipes the path and puts the cursor
    // back on cell 1.
    if (Key == 8) {
      ClearCells();
      DrawScreen();
    }
    if (Key == 27) return;
  }
}

}  // namespace penplot
