// The trace table editor: a yellow frame over the eight cells, moved by keys or the mouse; accepted
// characters are drawn at once and stored in the cell's text.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

constexpr int kColumn1X = 430;
constexpr int kColumn2X = 510;
constexpr int kRow1Y = 324;
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 24;

// Extended keys are never told from the plain character with the same code, so "M" moves right
// and F2..F4 (scan codes 60..62) type "<", "=", ">".
constexpr uint8_t kRight = 77, kLeft = 75, kDown = 80, kUp = 72;

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

bool InText(const Text& text, uint8_t ch) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ch) return true;
  }
  return false;
}

}  // namespace

void Flowtrace::FillTraceTableKeys() {
  // "+-<=>" and the letters of "да" and "нет" in both cases.
  TraceTableKeys = Text("+-<=>") + kit::Cp866("АДЕНТадент");
}

void Flowtrace::DrawCellFrame(int x, int y, int colour) {
  kit::SetColor(colour);
  kit::Line(x, y, x + kCellWidth, y);
  kit::Line(x + kCellWidth, y, x + kCellWidth, y + kCellHeight);
  kit::Line(x + kCellWidth, y + kCellHeight, x, y + kCellHeight);
  kit::Line(x, y + kCellHeight, x, y);
}

void Flowtrace::PickCellByMouse(int x1, int x2, int y1, int y2) {
  kit::MouseRead(MouseX, MouseY, MouseButtons);
  // Strict bounds: a click on a grid line belongs to no cell.
  if ((MouseButtons & 1) == 0 || !(x1 < MouseX && MouseX < x2 && y1 < MouseY && MouseY < y2)) return;
  kit::MouseHide();
  DrawCellFrame(CellX, CellY, 0);
  CellX = static_cast<int16_t>(x1);
  CellY = static_cast<int16_t>(y1);
  DrawCellFrame(CellX, CellY, 14);
  TextX = CellX;
  TextY = static_cast<int16_t>(CellY + 15);
  CellColumn = x1 == kColumn1X ? 1 : 2;
  CellRow = static_cast<int16_t>((y1 - kRow1Y) / kCellHeight + 1);
  kit::MouseShow();
}

void Flowtrace::ClearCurrentCell() {
  kit::SetColor(7);
  kit::MouseHide();
  for (int i = 1; i <= 23; ++i) kit::Line(CellX + 1, CellY + i, CellX + 79, CellY + i);
  kit::MouseShow();
  TextX = CellX;
  EnteredTexts[CellRow][CellColumn].Clear();
}

void Flowtrace::EditTraceTable() {
  CellRow = 1;
  CellColumn = 1;
  kit::MouseHide();
  DrawTracePanel(0, 1, 5, 8, 8, 8);
  kit::MouseShow();
  CellX = kColumn1X;
  CellY = kRow1Y;
  TextX = kColumn1X;
  TextY = kRow1Y + 15;
  DrawCellFrame(CellX, CellY, 14);

  auto leftButtonIn = [this](int x1, int x2, int y1, int y2) {
    return (MouseButtons & 1) != 0 && x1 < MouseX && MouseX < x2 && y1 < MouseY && MouseY < y2;
  };
  auto move = [this](int dx, int dy) {
    kit::MouseHide();
    DrawCellFrame(CellX, CellY, 0);
    CellX = static_cast<int16_t>(CellX + dx);
    CellY = static_cast<int16_t>(CellY + dy);
    TextX = CellX;
    TextY = static_cast<int16_t>(CellY + 15);
    DrawCellFrame(CellX, CellY, 14);
    CellColumn = CellX == kColumn1X ? 1 : 2;
    CellRow = static_cast<int16_t>((CellY - kRow1Y) / kCellHeight + 1);
    kit::MouseShow();
  };

  for (;;) {
    kit::MouseShow();
    for (int row = 1; row <= 4; ++row) {
      const int y1 = kRow1Y + kCellHeight * (row - 1);
      PickCellByMouse(kColumn1X, kColumn1X + kCellWidth, y1, y1 + kCellHeight);
      PickCellByMouse(kColumn2X, kColumn2X + kCellWidth, y1, y1 + kCellHeight);
    }
    kit::MouseRead(MouseX, MouseY, MouseButtons);
    if (leftButtonIn(475, 591, 428, 448)) {
      AnimateButtonPress(475, 428, 8, 7, 116);
      break;
    }
    if (leftButtonIn(350, 466, 428, 448)) {
      AnimateButtonPress(350, 428, 8, 7, 116);
      ClearCurrentCell();
    }
    if (!kit::KeyPressed()) continue;
    const uint8_t ch = kit::ReadKey();

    if (ch == kRight && CellX == kColumn1X) {
      move(kCellWidth, 0);
    } else if (ch == kLeft && CellX == kColumn2X) {
      move(-kCellWidth, 0);
    } else if (ch == kDown && CellY < 390) {
      move(0, kCellHeight);
    } else if (ch == kUp && CellY > 330) {
      move(0, -kCellHeight);
    }

    if ((IsDigit(ch) || InText(TraceTableKeys, ch)) && TextX < CellX + 70) {
      // The first character after a selection replaces the cell's text: typed over an old entry
      // and appended to it, it would show one number and store another.
      if (TextX == CellX) ClearCurrentCell();
      kit::SetColor(0);
      TextX = static_cast<int16_t>(TextX + 10);
      kit::MouseHide();
      const int glyph = kit::GlyphForCp866(ch);
      if (glyph != 0) {
        kit::DrawGlyphText(TextX, TextY - 4, 0, kit::IntToText(glyph));
      } else {
        Text one;
        one += ch;
        kit::OutTextXY(TextX, TextY, one);
      }
      kit::MouseShow();
      EnteredTexts[CellRow][CellColumn] += ch;
    } else if (ch == kit::kBackspace) {
      AnimateButtonPress(350, 428, 8, 7, 116);
      ClearCurrentCell();
    } else if (ch == kit::kEsc) {
      AnimateButtonPress(475, 428, 8, 7, 116);
      break;
    }
  }

  kit::MouseHide();
  DrawCellFrame(CellX, CellY, 8);
  DrawTracePanel(8, 8, 8, 4, 14, 1);
  kit::MouseShow();
  TableVisited = true;
}

}  // namespace flowtrace
