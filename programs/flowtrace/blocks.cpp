// Flowchart blocks, the task state's clearing, the operand draw and the choice of generator.
#include "programs/flowtrace/blocks.h"

#include "kit/graphics/graphics.h"
#include "kit/input/tasks.h"
#include "kit/input/timing.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

void ShowOperand(int x, int y, int16_t operand) {
  if (operand >= 0) kit::OutTextXY(x, y, kit::Text("+"));
  kit::OutTextXY(x + 10, y, kit::IntToText(operand));
}

// Built without blanks, and a negative operand brings its own minus: 7 and 3 give "7+3", 7 and -3
// give "7-3".
kit::Text Expression(int16_t total, int16_t operand) {
  kit::Text text = kit::IntToText(total);
  if (operand >= 0) text += kit::Text("+");
  text += kit::IntToText(operand);
  return text;
}

// (x, y) is the apex. As in the other blocks, the closed outline in colour 0 comes first because
// the fill, started just inside it, stops at that colour.
void Flowtrace::DrawStartBlock(int x, int y) {
  kit::SetColor(0);
  kit::Line(x, y, x + 40, y + 50);
  kit::Line(x + 40, y + 50, x - 40, y + 50);
  kit::Line(x - 40, y + 50, x, y);
  kit::SetFillStyle(kit::SolidFill, 6);
  kit::FloodFill(x, y + 5, 0);
}

// (x, y) is the top left corner of a 60 by 50 box.
void Flowtrace::DrawActionBlock(int x, int y) {
  kit::SetColor(0);
  kit::Line(x, y, x + 60, y);
  kit::Line(x + 60, y, x + 60, y + 50);
  kit::Line(x + 60, y + 50, x, y + 50);
  kit::Line(x, y + 50, x, y);
  kit::SetFillStyle(kit::SolidFill, 6);
  kit::FloodFill(x + 3, y + 3, 0);
}

void Flowtrace::DrawEndBlock(int x, int y, int radius) {
  kit::SetColor(0);
  kit::Circle(x, y, radius);
  kit::SetFillStyle(kit::SolidFill, 6);
  kit::FloodFill(x, y, 0);
}

// (x, y) is the top corner; the side corners lie 33 pixels lower and the bottom one 66, where
// connecting lines must meet them.
void Flowtrace::DrawConditionBlock(int x, int y) {
  kit::SetColor(0);
  kit::Line(x, y, x + 50, y + 33);
  kit::Line(x + 50, y + 33, x, y + 66);
  kit::Line(x, y + 66, x - 50, y + 33);
  kit::Line(x - 50, y + 33, x, y);
  kit::SetFillStyle(kit::SolidFill, 6);
  kit::FloodFill(x, y + 3, 0);
}

// Draws again on 0, so the index runs from 1 to 20 and slot 0 of the table is not picked.
int16_t Flowtrace::DrawOperand() {
  int r = 0;
  while (r == 0) r = kit::Random(21);
  return OperandTable[static_cast<size_t>(r)];
}

// Rows and columns count from 1; index 0 is left alone.
void Flowtrace::ClearTraceTexts() {
  for (size_t row = 1; row <= 4; ++row) {
    for (size_t column = 1; column <= 2; ++column) {
      EnteredTexts[row][column] = Text();
      ExpectedTexts[row][column] = Text();
    }
  }
}

// A mode outside 1 to 3 leaves the current task as it is.
void Flowtrace::NewTask() {
  switch (TaskMode) {
    case 1: MakeLinearTask(); break;
    case 2: MakeBranchTask(); break;
    case 3: MakeRandomBranchTask(); break;
    default: break;
  }
}

void Flowtrace::NextTask() {
  if (TaskMode < 1 || TaskMode > 3) return;
  const int number = ++TasksShown[static_cast<size_t>(TaskMode)];
  kit::RandomizeTask(TaskMode, number);
  kit::ShowTask(number);
  NewTask();
}

}  // namespace flowtrace
