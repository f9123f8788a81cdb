// Mode 1: a start block and three action blocks, the running total traced through three rows.
#include "kit/graphics/graphics.h"
#include "programs/flowtrace/blocks.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

constexpr int kOperandY[] = {175, 245, 315};  // the three action blocks' text rows

}  // namespace

void Flowtrace::MakeLinearTask() {
  std::array<int16_t, 4> ops{};
  // A rejected set is drawn again as a whole, never one operand.
  for (;;) {
    for (int16_t& op : ops) op = DrawOperand();
    const int s2 = ops[0] + ops[1];
    const int s3 = s2 + ops[2];
    const int s4 = s3 + ops[3];
    if (ops[0] > 0 && s2 > 0 && s3 > 0 && s4 > 0) break;
  }
  BuildLinearTask(ops);
}

void Flowtrace::BuildLinearTask(const std::array<int16_t, 4>& operands) {
  ClearTraceTexts();
  DrawStartBlock(163, 80);
  for (int i = 0; i < 3; ++i) {
    DrawActionBlock(133, 150 + 70 * i);
    kit::Line(163, 149 + 70 * i, 163, 130 + 70 * i);
  }
  DrawEndBlock(163, 389, 32);
  kit::Line(163, 357, 163, 340);

  TaskOperands = {};
  for (size_t i = 0; i < 4; ++i) TaskOperands[i + 1] = operands[i];
  WorkingSums[0] = static_cast<int16_t>(operands[0] + operands[1]);
  WorkingSums[1] = static_cast<int16_t>(WorkingSums[0] + operands[2]);
  WorkingSums[2] = static_cast<int16_t>(WorkingSums[1] + operands[3]);
  WorkingSums[3] = 0;

  kit::SetColor(0);
  kit::OutTextXY(163, 111, kit::IntToText(operands[0]));
  int16_t total = operands[0];
  for (size_t row = 1; row <= 3; ++row) {
    const int16_t op = operands[row];
    ShowOperand(157, kOperandY[row - 1], op);
    ExpectedTexts[row][1] = Expression(total, op);
    total = WorkingSums[row - 1];
    ExpectedTexts[row][2] = kit::IntToText(total);
  }
  AnswerValue = total;
}

}  // namespace flowtrace
