// The cursor frame and what it does to the cell under it.
#include "kit/graphics/graphics.h"
#include "programs/gridpaint/painter.h"

namespace gridpaint {

namespace {

// Cells are 30 wide: 410 to 590 gives 7 in each upper row, 80 to 590 gives 18 in the last.
constexpr int16_t kFirstCellX = 410;
constexpr int16_t kLastRowFirstCellX = 80;
constexpr int16_t kLastCellX = 590;

}  // namespace

// Blackens 7 by 10 pixels; the digit offsets 13 and 20 lie 7 apart, so those slots touch without
// overlap.
void Painter::EraseSlot(int dx) {
  kit::SetColor(16);  // black on a 16-colour screen
  for (int i = 25; i <= 34; ++i) kit::Line(CursorX + dx, CursorY + i, CursorX + dx + 6, CursorY + i);
}

void Painter::ApplyColourKey() {
  struct ColourKey {
    uint8_t key;
    uint16_t colour;
    const char* name;
  };
  static constexpr ColourKey kColourKeys[] = {
      {kKeyF5, 14, "F5"}, {kKeyF6, 2, "F6"}, {kKeyF7, 4, "F7"}, {kKeyF8, 1, "F8"}};
  for (const ColourKey& k : kColourKeys) {
    if (CurrentKey != k.key) continue;
    DrawKeyBox(CursorX + 6, CursorY + 3, k.colour, kit::Text(k.name));
    Cells[static_cast<size_t>(CursorCell)].Colour = k.colour;
  }
}

// The black lines also wipe the divider at + 20, so one flood fill reaches both halves. It stops
// at colour 13, the cursor frame, which must therefore surround the cell.
void Painter::ClearCell() {
  kit::SetFillStyle(kit::CloseDotFill, 1);
  kit::SetColor(0);
  for (int i = CursorY + 1; i <= CursorY + 39; ++i) kit::Line(CursorX + 1, i, CursorX + 29, i);
  kit::FloodFill(CursorX + 2, CursorY + 2, 13);
  kit::SetColor(8);
  kit::Line(CursorX + 1, CursorY + 20, CursorX + 29, CursorY + 20);
  Cells[static_cast<size_t>(CursorCell)] = {' ', 0, 0};
}

// Steps first and corrects after: from cell 7 at x 590 it goes to 620, then to x 410 one row down,
// with CursorCell already 8.
void Painter::MoveCursorRight() {
  CursorX += 30;
  ++CursorCell;
  if (CursorY == kLastRowY && CursorX > kLastCellX) {
    CursorX = kLastCellX;  // stays on the last cell
    --CursorCell;
  }
  if (CursorY != kLastRowY && CursorX > kLastCellX) {
    DrawFrame(CursorX - 30, CursorY, 8, 30, 40);
    for (int row = 0; row < 4; ++row) {
      if (CursorY == kRowCursorY[row]) {
        CursorY = kRowCursorY[row + 1];
        // Without the break the new CursorY would match the next entry, and the cursor would run
        // on to the last row.
        break;
      }
    }
    CursorX = CursorY == kLastRowY ? kLastRowFirstCellX : kFirstCellX;
  }
  if ((CursorY < kLastRowY && CursorX > kFirstCellX) || (CursorY == kLastRowY && CursorX > kLastRowFirstCellX)) {
    DrawFrame(CursorX - 30, CursorY, 8, 30, 40);
  }
  // Neighbouring frames share an edge, so the current one is drawn last.
  DrawFrame(CursorX, CursorY, 13, 30, 40);
}

void Painter::MoveCursorLeft() {
  CursorX -= 30;
  --CursorCell;
  if (CursorY == kRowCursorY[0] && CursorX < kFirstCellX) {
    CursorX = kFirstCellX;  // stays on the first cell
    ++CursorCell;
  }
  // From cell 29 at x 80 the step gives 50, so the cursor goes to x 590 of the row above.
  const bool offRow =
      CursorY == kLastRowY ? CursorX < kLastRowFirstCellX : CursorY != kRowCursorY[0] && CursorX < kFirstCellX;
  if (offRow) {
    DrawFrame(CursorX + 30, CursorY, 8, 30, 40);
    for (int row = 4; row >= 1; --row) {
      if (CursorY == kRowCursorY[row]) {
        CursorY = kRowCursorY[row - 1];
        break;
      }
    }
    CursorX = kLastCellX;
  }
  if (CursorX < kLastCellX) DrawFrame(CursorX + 30, CursorY, 8, 30, 40);
  DrawFrame(CursorX, CursorY, 13, 30, 40);
}

}  // namespace gridpaint
