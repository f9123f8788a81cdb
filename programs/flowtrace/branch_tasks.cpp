// Modes 2 and 3: a condition on the running total and one or two blocks on each way out of it.
#include <span>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/timing.h"
#include "programs/flowtrace/blocks.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

struct Point {
  int x;
  int y;
};

enum class Draw { Start, Action, Condition, End, Line, Labels };

// One drawing step of a chart; Line uses both points, the blocks only the first.
struct Step {
  Draw what;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// Shorthand for a connecting line, to keep the tables below readable.
constexpr Step L(int x1, int y1, int x2, int y2) { return {Draw::Line, x1, y1, x2, y2}; }
constexpr Step Block(Draw what, int x, int y) { return {what, x, y, 0, 0}; }
// Carries no coordinates, because the places of the two labels come from the layout being drawn.
constexpr Step kLabels{Draw::Labels};

// Everything that differs between charts: the drawing steps, the text places and the order in
// which operands are met. A change of shape must be matched in later and in both paths, or the
// numbers shown and the expected totals would disagree.
struct Layout {
  std::span<const Step> upper;
  std::span<const Step> lower;
  Point noLabel;
  Point yesLabel;
  Point op1;
  Point op2;  // the "+"; the number is 10 to the right
  Point sign;
  Point constant;
  // Either 4 or 5; with 4, the third place in later is a filler.
  int operandCount;
  Point later[3];  // "+" places of op3, op4, op5
  // The operands (by number, 3..5) met after the condition on each way, in order.
  int yesPath[2];
  // Only this many entries of yesPath count. The zeros after them are padding, not operand
  // numbers.
  int yesLength;
  int noPath[2];
  int noLength;
  // True when the chart must set centred text itself before drawing.
  bool setsJustify;
};

// Blocks and lines join by their sizes: the triangle from y = 80 ends at 130, the box covers 150
// to 200 and the condition starts at 219.
constexpr Step kFixedUpper[] = {
    Block(Draw::Start, 163, 80),
    Block(Draw::Action, 133, 150),
    L(163, 150, 163, 130),
    Block(Draw::Condition, 163, 219),
};
// The side corners of the condition are at x = 163 - 50 and 163 + 50, y = 219 + 33 = 252, where
// the branch lines start. The end circle at 402 with radius 32 has its top at 370, where the last
// line stops.
constexpr Step kFixedLower[] = {
    kLabels,
    L(163, 219, 163, 200),
    Block(Draw::Action, 40, 280),
    Block(Draw::Action, 225, 280),
    L(113, 252, 70, 252),
    L(70, 252, 70, 279),
    L(213, 252, 256, 252),
    L(256, 252, 256, 279),
    L(70, 330, 70, 350),
    L(256, 330, 256, 350),
    L(70, 350, 256, 350),
    L(163, 350, 163, 370),
    Block(Draw::End, 163, 402),
};

// The top common to layouts 1 to 4. The condition spans y = 180 to 246, so their branches leave it
// at y = 213 or from its bottom at 246.
constexpr Step kSharedUpper[] = {
    Block(Draw::Start, 163, 60),      Block(Draw::Action, 133, 120), L(163, 120, 163, 110),
    Block(Draw::Condition, 163, 180), L(163, 180, 163, 170),
};
// Two blocks on the right, the "yes" way, and one on the left; the ways meet at y = 360.
constexpr Step kLower1[] = {
    kLabels,
    L(113, 213, 70, 213),
    L(70, 213, 70, 234),
    L(213, 213, 256, 213),
    L(256, 213, 256, 234),
    Block(Draw::Action, 40, 235),
    Block(Draw::Action, 225, 235),
    Block(Draw::Action, 225, 295),
    L(255, 295, 255, 285),
    L(255, 345, 255, 360),
    L(255, 360, 70, 360),
    L(70, 360, 70, 285),
    L(163, 360, 163, 377),
    Block(Draw::End, 163, 410),
};
// The mirror case: one block on the right for "yes" and two on the left for "no".
constexpr Step kLower2[] = {
    L(113, 213, 70, 213),          kLabels,
    L(70, 213, 70, 234),           L(213, 213, 256, 213),
    L(256, 213, 256, 234),         Block(Draw::Action, 40, 235),
    Block(Draw::Action, 225, 235), Block(Draw::Action, 40, 295),
    L(70, 295, 70, 285),           L(255, 285, 255, 360),
    L(255, 360, 70, 360),          L(70, 360, 70, 345),
    L(163, 360, 163, 377),         Block(Draw::End, 163, 410),
};
// "Yes" drops straight from the bottom corner into the block at (133, 315), while "no" first
// passes the left block and joins above it at y = 300. That block belongs to both ways, so operand
// 3 is in both paths.
constexpr Step kLower3[] = {
    L(70, 213, 70, 234),          L(113, 213, 70, 213),
    Block(Draw::Action, 40, 235), Block(Draw::Action, 133, 315),
    L(70, 285, 70, 300),          L(70, 300, 163, 300),
    Block(Draw::End, 163, 410),   L(163, 378, 163, 366),
    L(163, 246, 163, 315),        kLabels,
};
// The mirror of layout 3: "yes" passes the right block and then the common one, "no" goes straight
// down to it. Operand 4 is the one in both paths.
constexpr Step kLower4[] = {
    Block(Draw::Action, 225, 235), L(255, 285, 255, 300),
    L(255, 300, 163, 300),         L(213, 213, 256, 213),
    L(256, 213, 256, 234),         Block(Draw::Action, 133, 315),
    L(163, 315, 163, 246),         Block(Draw::End, 163, 410),
    L(163, 378, 163, 366),         kLabels,
};

// clang-format off
// Index 0 is the fixed layout of mode 2, 1..4 the layouts mode 3 draws from.
constexpr Layout kLayouts[] = {
    {.upper = kFixedUpper, .lower = kFixedLower,
     .noLabel = {84, 240}, .yesLabel = {227, 240},
     .op1 = {163, 111}, .op2 = {157, 175}, .sign = {150, 252}, .constant = {170, 252},
     .operandCount = 4, .later = {{250, 305}, {60, 305}, {0, 0}},
     .yesPath = {3, 0}, .yesLength = 1, .noPath = {4, 0}, .noLength = 1, .setsJustify = false},
    {.upper = kSharedUpper, .lower = kLower1,
     .noLabel = {84, 200}, .yesLabel = {227, 200},
     .op1 = {163, 90}, .op2 = {157, 145}, .sign = {150, 214}, .constant = {170, 214},
     .operandCount = 5, .later = {{250, 260}, {250, 320}, {65, 260}},
     .yesPath = {3, 4}, .yesLength = 2, .noPath = {5, 0}, .noLength = 1, .setsJustify = true},
    {.upper = kSharedUpper, .lower = kLower2,
     .noLabel = {84, 200}, .yesLabel = {227, 200},
     .op1 = {163, 90}, .op2 = {157, 145}, .sign = {150, 214}, .constant = {170, 214},
     .operandCount = 5, .later = {{65, 260}, {65, 320}, {250, 260}},
     .yesPath = {5, 0}, .yesLength = 1, .noPath = {3, 4}, .noLength = 2, .setsJustify = true},
    {.upper = kSharedUpper, .lower = kLower3,
     .noLabel = {84, 200}, .yesLabel = {170, 265},
     .op1 = {163, 90}, .op2 = {157, 145}, .sign = {150, 214}, .constant = {170, 214},
     .operandCount = 4, .later = {{157, 342}, {63, 260}, {0, 0}},
     .yesPath = {3, 0}, .yesLength = 1, .noPath = {4, 3}, .noLength = 2, .setsJustify = true},
    {.upper = kSharedUpper, .lower = kLower4,
     .noLabel = {133, 265}, .yesLabel = {227, 200},
     .op1 = {163, 90}, .op2 = {157, 145}, .sign = {150, 214}, .constant = {170, 214},
     .operandCount = 4, .later = {{250, 260}, {157, 342}, {0, 0}},
     .yesPath = {3, 4}, .yesLength = 2, .noPath = {4, 0}, .noLength = 1, .setsJustify = true},
};
// clang-format on

// Every total along both ways, the first operand and the total at the condition must be at least 1.
bool Acceptable(const Layout& layout, const std::array<int16_t, 6>& op) {
  // With operands 5 and -3 the total is 2, and a following -2 gives 0, so the set is refused. Both
  // ways are checked because the condition is not chosen yet and either could be taken.
  const int s2 = op[1] + op[2];
  if (op[1] <= 0 || s2 <= 0) return false;
  auto pathOk = [&](const int* path, int length) {
    int total = s2;
    for (int i = 0; i < length; ++i) {
      total += op[static_cast<size_t>(path[i])];
      if (total <= 0) return false;
    }
    return true;
  };
  return pathOk(layout.yesPath, layout.yesLength) && pathOk(layout.noPath, layout.noLength);
}

// The numbering must match the order of RelationTexts, since the same index picks the sign shown
// on the chart. An index outside 1 to 4 counts as not holding.
bool ConditionHolds(uint16_t relationIndex, int s2, int n) {
  switch (relationIndex) {
    case 1: return s2 < n;
    case 2: return s2 > n;
    case 3: return s2 != n;
    case 4: return s2 == n;
    default: return false;
  }
}

// The random half of every branching generator: the operands as a whole set until it is usable, then
// the sign and the constant.
void MakeLayoutTask(Flowtrace& f, int layoutNumber) {
  const Layout& layout = kLayouts[layoutNumber];
  // Starts at zero, so with a four-operand layout ops[5] stays 0 when it is passed on.
  std::array<int16_t, 6> ops{};
  // One bad total throws away the whole set; replacing a single operand would change the totals
  // that follow it.
  do {
    for (int i = 1; i <= layout.operandCount; ++i) ops[static_cast<size_t>(i)] = f.DrawOperand();
  } while (!Acceptable(layout, ops));
  // Redrawing on 0 leaves 1 to 4, the relations ConditionHolds knows.
  uint16_t relation = 0;
  while (relation == 0) relation = static_cast<uint16_t>(kit::Random(5));
  // An index from 10 to 20 into OperandTable, not the constant itself.
  uint16_t constant = 0;
  while (constant < 10) constant = static_cast<uint16_t>(kit::Random(21));
  f.BuildBranchTask(layoutNumber, {ops[1], ops[2], ops[3], ops[4], ops[5]}, relation, constant);
}

}  // namespace

void Flowtrace::MakeBranchTask() { MakeLayoutTask(*this, 0); }
void Flowtrace::MakeBranchTask1() { MakeLayoutTask(*this, 1); }
void Flowtrace::MakeBranchTask2() { MakeLayoutTask(*this, 2); }
void Flowtrace::MakeBranchTask3() { MakeLayoutTask(*this, 3); }
void Flowtrace::MakeBranchTask4() { MakeLayoutTask(*this, 4); }

// Redrawing on 0 leaves 1 to 4, so the default case stands for layout 4.
void Flowtrace::MakeRandomBranchTask() {
  int v = 0;
  while (v == 0) v = kit::Random(5);
  switch (v) {
    case 1: MakeBranchTask1(); break;
    case 2: MakeBranchTask2(); break;
    case 3: MakeBranchTask3(); break;
    default: MakeBranchTask4(); break;
  }
}

// The fixed half of the generator: it draws no random numbers, so the same arguments give the same
// task. It draws the chart, stores the operands and totals, then writes the expected trace and the
// answer. Operands arrive counted from 0 and are kept in TaskOperands from 1, to match the numbers
// in the paths.
void Flowtrace::BuildBranchTask(int layoutNumber, const std::array<int16_t, 5>& operands, uint16_t relationIndex,
                                uint16_t constantIndex) {
  const Layout& layout = kLayouts[layoutNumber];
  // A way with one block fills only row 3, so without this row 4 could keep a text from the task
  // before.
  ClearTraceTexts();
  // The fixed layout relies on the centred text the menu labels leave in force.
  if (layout.setsJustify) kit::SetTextJustify(kit::CenterText, kit::CenterText);

  auto run = [this, &layout](std::span<const Step> steps) {
    for (const Step& step : steps) {
      switch (step.what) {
        case Draw::Start: DrawStartBlock(step.x1, step.y1); break;
        case Draw::Action: DrawActionBlock(step.x1, step.y1); break;
        case Draw::Condition: DrawConditionBlock(step.x1, step.y1); break;
        case Draw::End: DrawEndBlock(step.x1, step.y1, 32); break;
        // A line sets no colour of its own; it takes the current one, which the block methods
        // leave at 0.
        case Draw::Line: kit::Line(step.x1, step.y1, step.x2, step.y2); break;
        case Draw::Labels:
          kit::DrawGlyphText(layout.noLabel.x, layout.noLabel.y, 0, kit::Glyphs("нет"));
          kit::DrawGlyphText(layout.yesLabel.x, layout.yesLabel.y, 0, kit::Glyphs("да"));
          break;
      }
    }
  };
  // The upper steps go first: they begin with a block, so colour 0 is set before any line is
  // drawn.
  run(layout.upper);
  run(layout.lower);

  BranchLayout = static_cast<int16_t>(layoutNumber);
  TaskOperands = {};
  for (size_t i = 0; i < 5; ++i) {
    // Operands past the layout's count are dropped and their slots stay 0, whatever the caller
    // passed.
    if (static_cast<int>(i) < layout.operandCount) TaskOperands[i + 1] = operands[i];
  }
  const std::array<int16_t, 6>& op = TaskOperands;
  const int16_t s2 = static_cast<int16_t>(op[1] + op[2]);

  WorkingSums = {};
  // Slot 0 holds the total at the condition. The totals of the "yes" way follow and then those of
  // the "no" way, with no gap: layout 1 gives s2, s2 + op3, s2 + op3 + op4, s2 + op5.
  WorkingSums[0] = s2;
  size_t sum = 1;
  for (int pass = 0; pass < 2; ++pass) {
    const int* path = pass == 0 ? layout.yesPath : layout.noPath;
    const int length = pass == 0 ? layout.yesLength : layout.noLength;
    // Each way starts again from the total at the condition, not from the end of the other way.
    int16_t total = s2;
    for (int i = 0; i < length; ++i) {
      total = static_cast<int16_t>(total + op[static_cast<size_t>(path[i])]);
      WorkingSums[sum++] = total;
    }
  }

  // The numbers are written after all the blocks, whose fills would otherwise cover them.
  kit::SetColor(0);
  kit::OutTextXY(layout.op1.x, layout.op1.y, kit::IntToText(op[1]));
  ExpectedTexts[1][1] = Expression(op[1], op[2]);
  ExpectedTexts[1][2] = kit::IntToText(s2);
  ShowOperand(layout.op2.x, layout.op2.y, op[2]);
  for (int k = 3; k <= layout.operandCount; ++k) {
    // Operand 3 is the first one placed by later, hence the shift by 3.
    const Point& place = layout.later[k - 3];
    ShowOperand(place.x, place.y, op[static_cast<size_t>(k)]);
  }

  RelationIndex = relationIndex;
  ConstantIndex = constantIndex;
  const Text& sign = RelationTexts[RelationIndex];
  kit::OutTextXY(layout.sign.x, layout.sign.y, sign);
  // The constant is looked up here once, so the chart, the expected text and the test below use
  // the same value.
  const int16_t n = OperandTable[ConstantIndex];
  ConditionText = kit::IntToText(n);
  kit::OutTextXY(layout.constant.x, layout.constant.y, ConditionText);
  // With a total of 7 and a constant of 12 this is "7", the sign and "12", with no blanks put
  // between them.
  ExpectedTexts[2][1] = kit::IntToText(s2) + sign + ConditionText;

  const bool holds = ConditionHolds(RelationIndex, s2, n);
  ExpectedTexts[2][2] = kit::Cp866(holds ? "да" : "нет");
  // From here only the way the condition picks matters; the trace rows describe that way alone.
  const int* path = holds ? layout.yesPath : layout.noPath;
  const int length = holds ? layout.yesLength : layout.noLength;
  int16_t total = s2;
  for (int i = 0; i < length; ++i) {
    const int16_t operand = op[static_cast<size_t>(path[i])];
    // Rows 1 and 2 hold the first addition and the condition, so the blocks after it start at row
    // 3. Paths have at most two operands, which ends at row 4.
    const size_t row = static_cast<size_t>(3 + i);
    // Needs the total from before the block, so it comes ahead of the addition. From 4 with
    // operands 3 and -2, row 3 gets "4+3" and "7", row 4 gets "7-2" and "5".
    ExpectedTexts[row][1] = Expression(total, operand);
    total = static_cast<int16_t>(total + operand);
    ExpectedTexts[row][2] = kit::IntToText(total);
  }
  // The total after the last block on the chosen way; in the example above it is 5.
  AnswerValue = total;
}

}  // namespace flowtrace
