// The handful of drawings every flowtrace screen is made of: panels, button outlines, the dotted
// selection frame, the press animation, the menu labels and the trace table panel.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/flowtrace/labels.h"

namespace flowtrace {

namespace {

struct GlyphLabel {
  int x;
  int y;
  kit::GlyphLiteral text;  // checked when compiled: no comma, no digit
};

// Each label begins where its button's text area leaves room for it; the dash of item 1 is an
// overlay at (489, 79), so the label keeps two blank cells for it.
constexpr GlyphLabel kNewTaskLabel{401, 74, "Ещё задача  новая"};
constexpr GlyphLabel kTableLabel{402, 103, "Заполнить таблицу"};
constexpr GlyphLabel kAnswerLabel{416, 131, "Записать ответ"};
constexpr GlyphLabel kCheckLabel{436, 160, "Проверить"};
constexpr GlyphLabel kHelpLabel{448, 189, "Помощь"};
constexpr GlyphLabel kLeaveLabel{392, 218, "Назад к выбору задач"};

constexpr GlyphLabel kTableCaption{355, 286, "Таблица выполнения"};
constexpr GlyphLabel kClearButtonLabel{357, 434, "Стереть"};
constexpr GlyphLabel kLeaveButtonLabel{493, 434, "Выход"};

// The two-line header of each column: row number, what is computed, what came out.
constexpr GlyphLabel kColumnHeaders[] = {
    {363, 304, "Номер"},   {363, 314, "строки"}, {442, 304, "Что"},
    {442, 314, "считаем"}, {521, 304, "Что"},    {521, 314, "вышло"},
};

constexpr int kGridRows[] = {300, 324, 348, 372, 396, 420};
constexpr int kGridColumns[] = {350, 430, 510, 590};
constexpr int kRowNumberY[] = {333, 357, 381, 405};

void DrawLabel(const GlyphLabel& label, int colour) {
  kit::DrawGlyphText(label.x, label.y, colour, kit::Glyphs(label.text));
}

}  // namespace

void DrawCheckLabel(int colour) { DrawLabel(kCheckLabel, colour); }

std::string_view TraceTableCaption() { return kTableCaption.text.utf8; }
std::string_view TraceColumnHeader(int column, int line) {
  return kColumnHeaders[2 * (column - 1) + line - 1].text.utf8;
}

// Fills the inside, then draws the border, then a black shadow 7 pixels wide. The right strip runs
// down to y2 + 7 and covers the corner, so the bottom strip can stop at x2.
void Flowtrace::DrawPanel(int x1, int y1, int x2, int y2) {
  kit::SetColor(3);
  for (int y = y1 + 1; y <= y2 - 1; ++y) kit::Line(x1 + 1, y, x2 - 1, y);
  kit::SetColor(1);
  kit::Line(x1, y1, x2, y1);
  kit::Line(x2, y1, x2, y2);
  kit::Line(x2, y2, x1, y2);
  kit::Line(x1, y2, x1, y1);
  kit::SetColor(0);
  for (int i = 1; i <= 7; ++i) {
    kit::Line(x2 + i, y1 + 7, x2 + i, y2 + 7);
    kit::Line(x1 + 7, y2 + i, x2, y2 + i);
  }
}

// Draws just the outline, 20 high, so a label inside survives. One colour goes left and on top,
// the other right and below; swapping them turns a raised button into a pressed one.
void Flowtrace::DrawMenuButton(int x, int y, int light, int dark, int width) {
  kit::SetColor(light);
  kit::Line(x, y, x, y + 20);
  kit::Line(x, y, x + width, y);
  kit::SetColor(dark);
  kit::Line(x + width, y, x + width, y + 20);
  kit::Line(x + width, y + 20, x, y + 20);
}

void Flowtrace::DrawMenuSelection(int x, int y, int width, int colour) {
  kit::SetColor(colour);
  kit::SetLineStyle(kit::DottedLn, 1, kit::NormWidth);
  kit::Line(x + 2, y + 2, x + 2, y + 18);
  kit::Line(x + 2, y + 2, x + width - 2, y + 2);
  kit::Line(x + width - 2, y + 2, x + width - 2, y + 18);
  kit::Line(x + 2, y + 18, x + width - 2, y + 18);
  // The line style is shared by later drawing: left dotted, the next button outline would come out
  // dotted too.
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
}

// Blocks for 600 ms: the outline stands in (first, second) for 400, then is swapped, and that is
// how the button is left. The pointer is hidden while lines are drawn.
void Flowtrace::AnimateButtonPress(int x, int y, int first, int second, int width) {
  kit::MouseHide();
  DrawMenuButton(x, y, first, second, width);
  kit::MouseShow();
  kit::Delay(400);
  kit::MouseHide();
  DrawMenuButton(x, y, second, first, width);
  kit::Delay(200);
  kit::MouseShow();
}

void Flowtrace::DrawMenuLabels(int outer, int help, int inner) {
  kit::SetColor(outer);
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  DrawLabel(kNewTaskLabel, outer);
  // Takes the current colour and the centred justification, so both are set before it; glyph
  // labels get their colour as an argument.
  kit::OutTextXY(489, 79, Text("-"));
  kit::SetColor(inner);
  DrawLabel(kTableLabel, inner);
  DrawLabel(kAnswerLabel, inner);
  // Colour 1 needs both an entered answer and a visited table, otherwise 8; worked out again on
  // each redraw.
  CheckLabelColour = (AnswerEntered && TableVisited) ? 1 : 8;
  DrawCheckLabel(CheckLabelColour);
  kit::SetColor(help);
  DrawLabel(kHelpLabel, help);
  kit::SetColor(outer);
  DrawLabel(kLeaveLabel, outer);
}

// Ends with DrawMenuLabels, so redrawing the table also refreshes the check label's colour and
// leaves text centred.
void Flowtrace::DrawTracePanel(int grid, int caption, int headers, int outer, int help, int inner) {
  kit::SetColor(grid);
  for (int y : kGridRows) kit::Line(350, y, 590, y);
  for (int x : kGridColumns) kit::Line(x, 300, x, 420);

  kit::SetColor(caption);
  kit::SetTextJustify(kit::LeftText, kit::TopText);
  DrawLabel(kTableCaption, caption);
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  DrawLabel(kClearButtonLabel, caption);
  kit::OutTextXY(437, 438, Text("(BkSp)"));
  DrawLabel(kLeaveButtonLabel, caption);
  kit::OutTextXY(554, 438, Text("(ESC)"));

  kit::SetColor(headers);
  kit::SetTextJustify(kit::LeftText, kit::TopText);
  for (const GlyphLabel& header : kColumnHeaders) DrawLabel(header, headers);
  for (int row = 0; row < 4; ++row) kit::OutTextXY(387, kRowNumberY[row], kit::IntToText(row + 1));

  DrawMenuLabels(outer, help, inner);
}

// The bar wipes the grid lines and headers along with the cell contents, so the panel has to be
// drawn after it. The two lower buttons lie outside the bar.
void Flowtrace::ResetTracePanel() {
  kit::SetFillStyle(kit::SolidFill, 7);
  kit::Bar(350, 300, 590, 420);
  DrawTracePanel(8, 8, 8, 4, 14, 1);
  DrawMenuButton(350, 428, 7, 8, 116);
  DrawMenuButton(475, 428, 7, 8, 116);
  kit::SetColor(7);
}

}  // namespace flowtrace
