// Commands, running the program and clearing it.

#include <string>

#include "kit/graphics/graphics.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "kit/input/verdict_report.h"
#include "programs/plusminus/executor.h"
#include "programs/plusminus/texts.h"

namespace plusminus {

namespace {

uint16_t ClockSecond() {
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
  kit::GetTime(hour, minute, second, hundredths);
  return second;
}

// The run's verdict: the sum, and the commands that gave it as the table shows them.
void ReportRun(const std::array<int16_t, kMaxSteps + 1>& steps, int16_t total) {
  kit::Verdict verdict;
  verdict.kind = kit::Verdict::Kind::kVessel;
  verdict.solved = total == 10;
  verdict.total = total;
  for (int i = 1; i <= kMaxSteps; ++i) {
    const int16_t step = steps[static_cast<size_t>(i)];
    if (step == 0) continue;
    if (!verdict.program.empty()) verdict.program += ' ';
    verdict.program += step > 0 ? "+" + std::to_string(step) : std::to_string(step);
  }
  kit::ReportVerdict(verdict);
}

}  // namespace

void Executor::Command(int16_t cx, int colour, int16_t value) {
  ++StepCount;
  NextMarkerX += 40;
  // Flash the pressed button white for a second.
  kit::SetColor(15);
  kit::MouseHide();
  kit::Circle(cx, 98, 12);
  kit::MouseShow();
  kit::Delay(1000);
  kit::MouseHide();
  kit::SetColor(0);
  kit::Circle(cx, 98, 12);
  // The command's marker in its column of the program table.
  kit::SetColor(colour);
  kit::Circle(NextMarkerX, 361, 10);
  FillArea(kit::SolidFill, colour, NextMarkerX, 361, colour);
  kit::SetColor(0);
  kit::OutTextXY(NextMarkerX - 8, 358, kit::Text(value > 0 ? "+3" : "-2"));
  ProgramSteps[StepCount] = value;
  kit::MouseShow();
  // Buttons are polled: hold until the second turns so a held button adds one command a pass.
  LastSecond = ClockSecond();
  while (ClockSecond() == LastSecond) {
  }
}

void ShowMessagePlate() {
  // The plate unrolls downwards with its black edge running ahead.
  for (int i = 1; i <= 16; ++i) {
    kit::SetColor(0);
    kit::Line(233, 246 + i, 410, 246 + i);
    kit::SetColor(7);
    kit::Line(230, 243 + i, 413, 243 + i);
  }
}

void DrawSpill(int colour) {
  kit::SetColor(colour);
  kit::Ellipse(249, 214, 90, 290, 50, 20);
  kit::Ellipse(281, 242, 100, 300, 40, 10);
  kit::Ellipse(325, 256, 130, 45, 40, 7);
  kit::Ellipse(370, 242, 240, 70, 40, 10);
  kit::Ellipse(391, 214, 240, 90, 50, 20);
}

void Executor::DrawLevel(int16_t xLeft, int16_t xRight, int16_t y) {
  kit::SetColor(2);
  kit::Line(xLeft, y, xRight, y);
  FillArea(kit::SolidFill, 1, 302, 202, 2);
  kit::SetColor(1);
  kit::Line(xLeft, y, xRight, y);
  ShowMessagePlate();
  kit::SetColor(4);
  DrawWords(kNotFullMessage, 4);
  kit::SetColor(4);
  kit::OutTextXY(318, y + 2, TotalText);
}

void Executor::RunProgram() {
  PressButton(220);
  Total = 0;
  FillArea(kit::CloseDotFill, 8, 320, 202, 2);
  for (int i = 1; i <= kMaxSteps; ++i) Total = static_cast<int16_t>(Total + ProgramSteps[i]);
  TotalText = kit::IntToText(Total);
  if (Total >= 1 && Total <= 9) {
    const Level& level = LevelTable[Total - 1];
    DrawLevel(level.XLeft, level.XRight, level.Y);
  } else if (Total == 10) {
    FillArea(kit::SolidFill, 1, 319, 202, 2);
    ShowMessagePlate();
    kit::SetColor(1);
    DrawWords(kSuccessMessage, 1);
    kit::SetColor(4);
    kit::OutTextXY(313, 164, kit::Text("10"));
  } else if (Total > 10) {
    DrawSpill(2);
    FillArea(kit::SolidFill, 1, 325, 250, 2);
    FillArea(kit::SolidFill, 1, 320, 202, 2);
    DrawSpill(1);  // the pool shows no outline
    OverflowShown = true;
  } else {
    ShowMessagePlate();
    kit::SetColor(4);
    DrawWords(kEmptyMessage, 4);
  }
  ReportRun(ProgramSteps, Total);
  kit::MouseShow();
  StepCount = kStepsAfterRun;
}

void Executor::ClearProgram() {
  PressButton(350);
  DrawProgramTable();
  StepCount = 0;
  NextMarkerX = kEmptyMarkerX;
  Total = 0;
  if (OverflowShown) {
    DrawSpill(2);
    FillArea(kit::SolidFill, 8, 325, 250, 2);
    FillArea(kit::CloseDotFill, 0, 320, 202, 2);
    DrawSpill(8);
    // The floor lines the pool covered.
    kit::SetColor(0);
    kit::Line(295, 222, 285, 290);
    kit::Line(356, 222, 365, 290);
    kit::Line(200, 240, 450, 240);
    kit::Line(180, 215, 248, 215);
    kit::Line(392, 215, 450, 215);
    kit::Line(248, 190, 221, 240);
    kit::Line(393, 190, 417, 240);
  } else {
    // The plate's place back to the table's colour, whether or not a plate is shown.
    kit::SetColor(8);
    for (int i = 1; i <= 19; ++i) kit::Line(230, 243 + i, 413, 243 + i);
    kit::SetColor(0);
    kit::Line(294, 230, 285, 290);
    kit::Line(357, 230, 365, 290);
  }
  FillArea(kit::CloseDotFill, 8, 320, 202, 2);
  ProgramSteps.fill(0);
  OverflowShown = false;
  kit::MouseShow();
}

}  // namespace plusminus
