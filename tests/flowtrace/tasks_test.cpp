// Flowchart blocks and the task generators: worked examples, the random draws, the fills.
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/timing.h"
#include "kit/runtime/run_program.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Framebuffer;
using kit::Text;
using screen_test::CountColour;

// Runs body on a headless backend after the start-up tables and an empty flowchart panel; the
// centred text the menu labels leave is in force, as on the main screen.
Framebuffer OnPanel(Flowtrace& f, const std::function<void()>& body) {
  kit::HeadlessBackend backend;
  Framebuffer out;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    f.FillTaskTables();
    f.DrawPanel(25, 52, 300, 457);
    kit::SetTextJustify(kit::CenterText, kit::CenterText);
    body();
    out = kit::Screen();
  });
  return out;
}

// Ink of a "+" centred at (x, y): the columns left of the number that follows it.
bool PlusAt(const Framebuffer& s, int x, int y) { return CountColour(s, x - 4, y - 4, x + 1, y + 3, 0) > 0; }

struct Example {
  const char* name;
  int layout;  // -1 linear, 0 fixed, 1..4
  std::array<int16_t, 5> ops;
  uint16_t relation;
  uint16_t constantIndex;
  const char* rows[4][2];
  int answer;
};

const Example kExamples[] = {
    {"linear worked example", -1, {5, -2, 7, 3, 0}, 0, 0, {{"5-2", "3"}, {"3+7", "10"}, {"10+3", "13"}, {"", ""}}, 13},
    {"linear with zeros", -1, {1, 0, 0, 0, 0}, 0, 0, {{"1+0", "1"}, {"1+0", "1"}, {"1+0", "1"}, {"", ""}}, 1},
    {"linear 10-9", -1, {10, -9, 10, 10, 0}, 0, 0, {{"10-9", "1"}, {"1+10", "11"}, {"11+10", "21"}, {"", ""}}, 21},
    {"layout 1 worked example",
     1,
     {4, 3, -2, 5, 6},
     1,
     19,
     {{"4+3", "7"}, {"7<9", "да"}, {"7-2", "5"}, {"5+5", "10"}},
     10},
    {"layout 1 no", 1, {4, 3, -2, 5, 6}, 2, 19, {{"4+3", "7"}, {"7>9", "нет"}, {"7+6", "13"}, {"", ""}}, 13},
    {"fixed = holds", 0, {2, 3, -4, 1, 0}, 4, 15, {{"2+3", "5"}, {"5=5", "да"}, {"5-4", "1"}, {"", ""}}, 1},
    {"fixed <> fails", 0, {2, 3, -4, 1, 0}, 3, 15, {{"2+3", "5"}, {"5<>5", "нет"}, {"5+1", "6"}, {"", ""}}, 6},
    {"fixed > 0", 0, {1, 2, 0, 0, 0}, 2, 10, {{"1+2", "3"}, {"3>0", "да"}, {"3+0", "3"}, {"", ""}}, 3},
    {"layout 2 yes", 2, {9, 0, 1, 2, -4}, 2, 12, {{"9+0", "9"}, {"9>2", "да"}, {"9-4", "5"}, {"", ""}}, 5},
    {"layout 2 no", 2, {9, 0, 1, 2, -4}, 1, 12, {{"9+0", "9"}, {"9<2", "нет"}, {"9+1", "10"}, {"10+2", "12"}}, 12},
    {"layout 3 yes", 3, {3, 3, 4, -5, 0}, 1, 20, {{"3+3", "6"}, {"6<10", "да"}, {"6+4", "10"}, {"", ""}}, 10},
    {"layout 3 no", 3, {3, 3, 4, -5, 0}, 2, 20, {{"3+3", "6"}, {"6>10", "нет"}, {"6-5", "1"}, {"1+4", "5"}}, 5},
    {"layout 4 yes", 4, {8, -7, 10, 10, 0}, 3, 12, {{"8-7", "1"}, {"1<>2", "да"}, {"1+10", "11"}, {"11+10", "21"}}, 21},
    {"layout 4 no", 4, {8, -7, 10, 10, 0}, 4, 12, {{"8-7", "1"}, {"1=2", "нет"}, {"1+10", "11"}, {"", ""}}, 11},
};

void Build(Flowtrace& f, const Example& e) {
  if (e.layout < 0) {
    f.BuildLinearTask({e.ops[0], e.ops[1], e.ops[2], e.ops[3]});
  } else {
    f.BuildBranchTask(e.layout, e.ops, e.relation, e.constantIndex);
  }
}

TEST(Tasks, ExamplesGiveTheirTraceAndResult) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.name);
    Flowtrace f;
    f.EnteredTexts[4][2] = Text("x");  // a new task empties what the learner typed
    OnPanel(f, [&] { Build(f, e); });
    for (size_t r = 1; r <= 4; ++r) {
      for (size_t c = 1; c <= 2; ++c) {
        EXPECT_EQ(kit::ToUtf8(f.ExpectedTexts[r][c]), e.rows[r - 1][c - 1]) << "row " << r << " column " << c;
        EXPECT_TRUE(f.EnteredTexts[r][c].empty());
      }
    }
    EXPECT_EQ(f.AnswerValue, e.answer);
  }
  // "да" and "нет" are stored as their CP866 bytes.
  Flowtrace f;
  OnPanel(f, [&] { Build(f, kExamples[3]); });
  EXPECT_EQ(f.ExpectedTexts[2][2].bytes(), "\xA4\xA0");
  OnPanel(f, [&] { Build(f, kExamples[4]); });
  EXPECT_EQ(f.ExpectedTexts[2][2].bytes(), "\xAD\xA5\xE2");
}

TEST(Tasks, PlusIsDrawnOnlyBeforeOperandsOfZeroOrMore) {
  Flowtrace f;
  // Linear 5, -2, 7, 3: no "+" in block 1, "+" in blocks 2 and 3.
  Framebuffer s = OnPanel(f, [&] { Build(f, kExamples[0]); });
  EXPECT_FALSE(PlusAt(s, 157, 175));
  EXPECT_TRUE(PlusAt(s, 157, 245));
  EXPECT_TRUE(PlusAt(s, 157, 315));
  EXPECT_GT(CountColour(s, 155, 107, 170, 115, 0), 0);  // the 5 in the start block
  // Layout 1 with 4, 3, -2, 5, 6 and "<" 9.
  s = OnPanel(f, [&] { Build(f, kExamples[3]); });
  EXPECT_TRUE(PlusAt(s, 157, 145));
  EXPECT_FALSE(PlusAt(s, 250, 260));
  EXPECT_TRUE(PlusAt(s, 250, 320));
  EXPECT_TRUE(PlusAt(s, 65, 260));
  EXPECT_GT(CountColour(s, 140, 210, 160, 218, 0), 0);  // the sign
  EXPECT_GT(CountColour(s, 165, 210, 175, 218, 0), 0);  // the constant
}

// The paths of each layout as the flowcharts show them (operand numbers after the condition).
struct Paths {
  std::vector<int> yes, no;
  int operands;
};
const Paths kPaths[] = {{{3}, {4}, 4}, {{3, 4}, {5}, 5}, {{5}, {3, 4}, 5}, {{3}, {4, 3}, 4}, {{3, 4}, {4}, 4}};

bool Holds(int relation, int a, int b) {
  return relation == 1 ? a < b : relation == 2 ? a > b : relation == 3 ? a != b : a == b;
}

// Many seeded tasks of every mode and layout keep the invariants the trace table and the check rely on.
TEST(Tasks, ManySeededTasksKeepEveryInvariant) {
  constexpr int kTasks = 2000;
  const char* signs[] = {"", "<", ">", "<>", "="};
  for (int generator = -1; generator <= 5; ++generator) {  // -1 linear, 0 fixed, 1..4, 5 random layout
    SCOPED_TRACE(generator);
    Flowtrace f;
    std::set<int> operandsSeen, constantsSeen, layoutsSeen;
    std::set<std::string> answersSeen;
    OnPanel(f, [&] {
      kit::SetRandSeed(static_cast<uint32_t>(1234 + generator));
      for (int i = 0; i < kTasks; ++i) {
        switch (generator) {
          case -1: f.MakeLinearTask(); break;
          case 0: f.MakeBranchTask(); break;
          case 1: f.MakeBranchTask1(); break;
          case 2: f.MakeBranchTask2(); break;
          case 3: f.MakeBranchTask3(); break;
          case 4: f.MakeBranchTask4(); break;
          default: f.MakeRandomBranchTask(); break;
        }
        const auto& op = f.TaskOperands;
        ASSERT_GE(op[1], 1);
        const int s2 = op[1] + op[2];
        ASSERT_GE(s2, 1);
        ASSERT_GE(f.AnswerValue, 1);
        ASSERT_LE(f.AnswerValue, 40);
        ASSERT_EQ(f.ExpectedTexts[1][2], kit::IntToText(s2));
        if (generator == -1) {
          for (int k = 1; k <= 4; ++k) {
            ASSERT_GE(op[static_cast<size_t>(k)], -9);
            ASSERT_LE(op[static_cast<size_t>(k)], 10);
            operandsSeen.insert(op[static_cast<size_t>(k)]);
          }
          ASSERT_GE(s2 + op[3], 1);
          ASSERT_EQ(f.AnswerValue, s2 + op[3] + op[4]);
          ASSERT_TRUE(f.ExpectedTexts[4][1].empty() && f.ExpectedTexts[4][2].empty());
          continue;
        }
        const Paths& paths = kPaths[f.BranchLayout];
        layoutsSeen.insert(f.BranchLayout);
        if (generator <= 4) {
          ASSERT_EQ(f.BranchLayout, generator);
        }
        for (int k = 1; k <= 5; ++k) {
          if (k > paths.operands) {
            ASSERT_EQ(op[static_cast<size_t>(k)], 0);
            continue;
          }
          ASSERT_GE(op[static_cast<size_t>(k)], -9);
          ASSERT_LE(op[static_cast<size_t>(k)], 10);
          operandsSeen.insert(op[static_cast<size_t>(k)]);
        }
        int pathEnd[2] = {s2, s2};
        for (int way = 0; way < 2; ++way) {
          for (int k : way == 0 ? paths.yes : paths.no) {
            pathEnd[way] += op[static_cast<size_t>(k)];
            ASSERT_GE(pathEnd[way], 1) << "a total on the path not taken fell below 1";
          }
        }
        ASSERT_GE(f.RelationIndex, 1);
        ASSERT_LE(f.RelationIndex, 4);
        ASSERT_GE(f.ConstantIndex, 10);
        ASSERT_LE(f.ConstantIndex, 20);
        const int n = f.ConstantIndex - 10;
        constantsSeen.insert(n);
        ASSERT_EQ(kit::ToUtf8(f.ExpectedTexts[2][1]), std::to_string(s2) + signs[f.RelationIndex] + std::to_string(n));
        const bool holds = Holds(f.RelationIndex, s2, n);
        ASSERT_EQ(kit::ToUtf8(f.ExpectedTexts[2][2]), holds ? "да" : "нет");
        ASSERT_EQ(f.AnswerValue, pathEnd[holds ? 0 : 1]);
        const bool oneBlock = (holds ? paths.yes : paths.no).size() == 1;
        ASSERT_EQ(f.ExpectedTexts[4][1].empty(), oneBlock);
        ASSERT_EQ(f.ExpectedTexts[4][2].empty(), oneBlock);
        answersSeen.insert(kit::ToUtf8(f.ExpectedTexts[2][2]));
      }
    });
    // The draws reach both ends of their ranges.
    EXPECT_EQ(operandsSeen.size(), 20u);
    EXPECT_TRUE(operandsSeen.count(-9) && operandsSeen.count(10));
    if (generator >= 0) {
      EXPECT_EQ(constantsSeen.size(), 11u);
      EXPECT_EQ(answersSeen.size(), 2u);
    }
    if (generator == 5) {
      EXPECT_EQ(layoutsSeen, (std::set<int>{1, 2, 3, 4}));
    }
  }
}

// The same seed gives the same task as drawing by the rules: for mode 3 the layout first (redrawn
// while 0), then all operands as one set, redrawn whole when it fails, then the sign (redrawn while 0)
// and the constant (redrawn below 10).
TEST(Tasks, DrawsFollowTheRulesInTheirOrder) {
  // Every number that must be at least 1, per chart (-1 linear, 0 fixed, 1..4), from op[1..5].
  auto acceptable = [](int chart, const std::array<int, 6>& op) {
    const int s2 = op[1] + op[2];
    std::vector<int> musts = {op[1], s2};
    if (chart == -1) musts.insert(musts.end(), {s2 + op[3], s2 + op[3] + op[4]});
    if (chart == 0) musts.insert(musts.end(), {s2 + op[3], s2 + op[4]});
    if (chart == 1 || chart == 2) musts.insert(musts.end(), {s2 + op[3], s2 + op[3] + op[4], s2 + op[5]});
    if (chart == 3 || chart == 4) musts.insert(musts.end(), {s2 + op[3], s2 + op[3] + op[4], s2 + op[4]});
    for (int must : musts) {
      if (must <= 0) return false;
    }
    return true;
  };
  const int operandCount[] = {4, 5, 5, 4, 4};  // fixed, 1..4; the linear task has 4
  for (int mode = 1; mode <= 3; ++mode) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " seed " << seed);
      Flowtrace f;
      f.TaskMode = static_cast<int16_t>(mode);
      std::array<int, 6> expected{};
      int chart = mode == 1 ? -1 : 0;
      uint16_t relation = 0, constant = 0;
      OnPanel(f, [&] {
        auto draw = [] {
          int r = 0;
          while (r == 0) r = kit::Random(21);
          return r - 10;
        };
        kit::SetRandSeed(seed);
        if (mode == 3) {
          while (chart == 0) chart = kit::Random(5);
        }
        const int count = chart < 0 ? 4 : operandCount[chart];
        do {
          for (int i = 1; i <= count; ++i) expected[static_cast<size_t>(i)] = draw();
        } while (!acceptable(chart, expected));
        if (mode != 1) {
          while (relation == 0) relation = static_cast<uint16_t>(kit::Random(5));
          while (constant < 10) constant = static_cast<uint16_t>(kit::Random(21));
        }
        kit::SetRandSeed(seed);
        f.NewTask();
      });
      for (size_t i = 1; i <= 5; ++i) EXPECT_EQ(f.TaskOperands[i], expected[i]) << i;
      if (mode == 1) continue;
      EXPECT_EQ(f.BranchLayout, chart);
      EXPECT_EQ(f.RelationIndex, relation);
      EXPECT_EQ(f.ConstantIndex, constant);
    }
  }
}

TEST(Tasks, NewTaskFollowsTheModeAndDoesNothingOtherwise) {
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    Flowtrace f;
    f.TaskMode = static_cast<int16_t>(mode);
    f.AnswerEntered = true;
    f.TableVisited = true;
    f.EnteredTexts[1][1] = Text("7");
    Framebuffer before;
    const Framebuffer s = OnPanel(f, [&] {
      before = kit::Screen();
      f.NewTask();
    });
    const bool makes = mode >= 1 && mode <= 3;
    EXPECT_EQ(CountColour(s, 26, 53, 299, 456, 6) > 0, makes);
    EXPECT_EQ(f.EnteredTexts[1][1].empty(), makes);
    EXPECT_EQ(f.AnswerValue != 0, makes);
    EXPECT_EQ(screen_test::CountDifferences(before, s, 301, 0, 639, 479), 0);  // only the chart panel
    EXPECT_TRUE(f.AnswerEntered && f.TableVisited);
  }
}

// What each chart's blocks cover, to tell a fill that stays inside from one that leaks.
struct BlockShape {
  enum Kind { Start, Action, Condition, End } kind;
  int x, y;
  // Strictly inside the outline, one pixel in from it.
  bool Inside(int px, int py) const {
    switch (kind) {
      case Start:  // apex (x, y), base y + 50, half-width 40 at the base
        return py > y + 2 && py < y + 49 && std::abs(px - x) * 50 < (py - y) * 40 - 50;
      case Action: return px > x && px < x + 60 && py > y && py < y + 50;
      case Condition: return std::abs(px - x) * 33 + std::abs(py - (y + 33)) * 50 < 33 * 50 - 80;
      case End: return (px - x) * (px - x) + (py - y) * (py - y) < 30 * 30;
    }
    return false;
  }
  bool InBox(int px, int py) const {
    switch (kind) {
      case Start: return px >= x - 40 && px <= x + 40 && py >= y && py <= y + 50;
      case Action: return px >= x && px <= x + 60 && py >= y && py <= y + 50;
      case Condition: return px >= x - 50 && px <= x + 50 && py >= y && py <= y + 66;
      case End: return px >= x - 32 && px <= x + 32 && py >= y - 32 && py <= y + 32;
    }
    return false;
  }
};

using B = BlockShape;

// A connecting line of a chart; every one is horizontal or vertical.
struct Segment {
  int x1, y1, x2, y2;
};

struct Chart {
  std::vector<BlockShape> blocks;
  std::vector<Segment> connectors;
};

// Layouts 1..4 share the two connectors above the condition.
std::vector<Segment> AfterSharedUpper(std::vector<Segment> lower) {
  lower.insert(lower.begin(), {{163, 120, 163, 110}, {163, 180, 163, 170}});
  return lower;
}

const Chart kCharts[] = {
    {{{B::Start, 163, 80}, {B::Action, 133, 150}, {B::Action, 133, 220}, {B::Action, 133, 290}, {B::End, 163, 389}},
     {{163, 149, 163, 130}, {163, 219, 163, 200}, {163, 289, 163, 270}, {163, 357, 163, 340}}},
    {{{B::Start, 163, 80},
      {B::Action, 133, 150},
      {B::Condition, 163, 219},
      {B::Action, 40, 280},
      {B::Action, 225, 280},
      {B::End, 163, 402}},
     {{163, 150, 163, 130},
      {163, 219, 163, 200},
      {113, 252, 70, 252},
      {70, 252, 70, 279},
      {213, 252, 256, 252},
      {256, 252, 256, 279},
      {70, 330, 70, 350},
      {256, 330, 256, 350},
      {70, 350, 256, 350},
      {163, 350, 163, 370}}},
    {{{B::Start, 163, 60},
      {B::Action, 133, 120},
      {B::Condition, 163, 180},
      {B::Action, 40, 235},
      {B::Action, 225, 235},
      {B::Action, 225, 295},
      {B::End, 163, 410}},
     AfterSharedUpper({{113, 213, 70, 213},
                       {70, 213, 70, 234},
                       {213, 213, 256, 213},
                       {256, 213, 256, 234},
                       {255, 295, 255, 285},
                       {255, 345, 255, 360},
                       {255, 360, 70, 360},
                       {70, 360, 70, 285},
                       {163, 360, 163, 377}})},
    {{{B::Start, 163, 60},
      {B::Action, 133, 120},
      {B::Condition, 163, 180},
      {B::Action, 40, 235},
      {B::Action, 225, 235},
      {B::Action, 40, 295},
      {B::End, 163, 410}},
     AfterSharedUpper({{113, 213, 70, 213},
                       {70, 213, 70, 234},
                       {213, 213, 256, 213},
                       {256, 213, 256, 234},
                       {70, 295, 70, 285},
                       {255, 285, 255, 360},
                       {255, 360, 70, 360},
                       {70, 360, 70, 345},
                       {163, 360, 163, 377}})},
    {{{B::Start, 163, 60},
      {B::Action, 133, 120},
      {B::Condition, 163, 180},
      {B::Action, 40, 235},
      {B::Action, 133, 315},
      {B::End, 163, 410}},
     AfterSharedUpper({{70, 213, 70, 234},
                       {113, 213, 70, 213},
                       {70, 285, 70, 300},
                       {70, 300, 163, 300},
                       {163, 378, 163, 366},
                       {163, 246, 163, 315}})},
    {{{B::Start, 163, 60},
      {B::Action, 133, 120},
      {B::Condition, 163, 180},
      {B::Action, 225, 235},
      {B::Action, 133, 315},
      {B::End, 163, 410}},
     AfterSharedUpper({{255, 285, 255, 300},
                       {255, 300, 163, 300},
                       {213, 213, 256, 213},
                       {256, 213, 256, 234},
                       {163, 315, 163, 246},
                       {163, 378, 163, 366}})},
};
const char* kChartNames[] = {"linear", "fixed", "layout1", "layout2", "layout3", "layout4"};

// Every block filled brown up to its outline and no further, every connector whole and black.
TEST(Tasks, BlocksAreFilledBrownUpToTheirOutlinesAndJoinedByWholeConnectors) {
  const Example* examples[] = {&kExamples[0], &kExamples[5],  &kExamples[3],
                               &kExamples[8], &kExamples[10], &kExamples[12]};
  for (int chart = 0; chart < 6; ++chart) {
    SCOPED_TRACE(kChartNames[chart]);
    Flowtrace f;
    // Through the runner, so SCREEN_TEST_SHOTS also keeps a picture of each chart to look at.
    const auto run = screen_test::RunScript(
        [&] {
          kit::InitGraph(0, 0, "");
          f.FillTaskTables();
          f.DrawPanel(25, 52, 300, 457);
          kit::SetTextJustify(kit::CenterText, kit::CenterText);
          Build(f, *examples[chart]);
          EXPECT_EQ(kit::GetColor(), 0);
          kit::ReadKey();
        },
        std::string("shot chart_") + kChartNames[chart] + ".png\n");
    const Framebuffer& s = run.Shot(std::string("chart_") + kChartNames[chart] + ".png");
    int unfilled = 0, leaked = 0;
    for (int y = 52; y <= 457; ++y) {
      for (int x = 25; x <= 300; ++x) {
        const uint8_t p = s.At(x, y);
        bool inside = false, inBox = false;
        for (const BlockShape& b : kCharts[chart].blocks) {
          inside = inside || b.Inside(x, y);
          inBox = inBox || b.InBox(x, y);
        }
        if (inside && p != 6 && p != 0) ++unfilled;
        if (!inBox && p == 6) ++leaked;
        if (!inBox && p != 3 && p != 0 && p != 1) ++leaked;
      }
    }
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(leaked, 0);
    for (const Segment& c : kCharts[chart].connectors) {
      int gaps = 0;
      for (int y = std::min(c.y1, c.y2); y <= std::max(c.y1, c.y2); ++y) {
        for (int x = std::min(c.x1, c.x2); x <= std::max(c.x1, c.x2); ++x) gaps += s.At(x, y) != 0 ? 1 : 0;
      }
      EXPECT_EQ(gaps, 0) << "connector (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
    }
    // Nothing outside the panel changed colour, and its border is whole.
    EXPECT_EQ(CountColour(s, 301, 0, 639, 479, 6), 0);
    EXPECT_EQ(CountColour(s, 25, 52, 300, 52, 1), 276);
    EXPECT_EQ(CountColour(s, 25, 457, 300, 457, 1), 276);
  }
}

struct Point {
  int x, y;
};

// Where each chart's texts stand (charts as in kCharts): the start block's number, the "+" place of
// every later operand in order (the number stands 10 to its right), the condition's sign and
// constant, and the two branch words.
struct ChartTexts {
  Point op1;
  std::vector<Point> operands;  // op2, op3, ...
  Point sign, constant, no, yes;
};
const ChartTexts kChartTexts[] = {
    {{163, 111}, {{157, 175}, {157, 245}, {157, 315}}, {}, {}, {}, {}},
    {{163, 111}, {{157, 175}, {250, 305}, {60, 305}}, {150, 252}, {170, 252}, {84, 240}, {227, 240}},
    {{163, 90}, {{157, 145}, {250, 260}, {250, 320}, {65, 260}}, {150, 214}, {170, 214}, {84, 200}, {227, 200}},
    {{163, 90}, {{157, 145}, {65, 260}, {65, 320}, {250, 260}}, {150, 214}, {170, 214}, {84, 200}, {227, 200}},
    {{163, 90}, {{157, 145}, {157, 342}, {63, 260}}, {150, 214}, {170, 214}, {84, 200}, {170, 265}},
    {{163, 90}, {{157, 145}, {250, 260}, {157, 342}}, {150, 214}, {170, 214}, {133, 265}, {227, 200}},
};

// Each layout's branch words and operand texts at their own places: the words exactly as the
// glyph font draws them there, a "+" and a number for every operand of 0 or more after the condition.
TEST(Tasks, EachLayoutPutsItsWordsAndOperandsInTheirPlaces) {
  for (int layout = 0; layout <= 4; ++layout) {
    SCOPED_TRACE(layout);
    const ChartTexts& p = kChartTexts[layout + 1];
    Flowtrace f;
    const Framebuffer chart = OnPanel(f, [&] { f.BuildBranchTask(layout, {4, 3, 1, 1, 1}, 1, 19); });
    Flowtrace blank;
    const Framebuffer words = OnPanel(blank, [&] {
      kit::DrawGlyphText(p.no.x, p.no.y, 0, kit::Glyphs("нет"));
      kit::DrawGlyphText(p.yes.x, p.yes.y, 0, kit::Glyphs("да"));
    });
    EXPECT_EQ(screen_test::CountDifferences(chart, words, p.no.x, p.no.y, p.no.x + 23, p.no.y + 7), 0);
    EXPECT_EQ(screen_test::CountDifferences(chart, words, p.yes.x, p.yes.y, p.yes.x + 15, p.yes.y + 7), 0);
    EXPECT_GT(CountColour(words, p.no.x, p.no.y, p.no.x + 23, p.no.y + 7, 0), 0);
    for (size_t k = 1; k < p.operands.size(); ++k) {
      const auto [x, y] = p.operands[k];
      EXPECT_TRUE(PlusAt(chart, x, y)) << x << "," << y;
      EXPECT_GT(CountColour(chart, x + 7, y - 4, x + 13, y + 3, 0), 0) << x << "," << y;  // the 1
    }
  }
}

// A text of the chart, centred on its point in the built-in font.
struct Drawn {
  int x, y;
  std::string text;
};

// The rectangle's black pixels are exactly the ink of the texts.
bool ShowsExactly(const Framebuffer& s, const std::vector<Drawn>& texts, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      bool ink = false;
      for (const Drawn& d : texts) {
        ink = ink || screen_test::TextInk(d.text, d.x - 4 * static_cast<int>(d.text.size()), d.y - 4, x, y);
      }
      if ((s.At(x, y) == 0) != ink) return false;
    }
  }
  return true;
}

// What a pupil reads around a point: the one candidate whose drawing is all the black there.
std::optional<std::string> ReadAt(const Framebuffer& s, Point at, const std::vector<std::string>& candidates) {
  std::optional<std::string> read;
  for (const std::string& c : candidates) {
    if (!ShowsExactly(s, {{at.x, at.y, c}}, at.x - 10, at.y - 5, at.x + 9, at.y + 4)) continue;
    if (read) return std::nullopt;
    read = c;
  }
  return read;
}

// An operand after the start block: a "+" at its place and its number 10 to the right, or a
// negative number alone.
std::optional<int> ReadOperand(const Framebuffer& s, Point plus) {
  std::optional<int> read;
  for (int v = -9; v <= 10; ++v) {
    std::vector<Drawn> texts = {{plus.x + 10, plus.y, std::to_string(v)}};
    if (v >= 0) texts.push_back({plus.x, plus.y, "+"});
    if (!ShowsExactly(s, texts, plus.x - 6, plus.y - 5, plus.x + 19, plus.y + 4)) continue;
    if (read) return std::nullopt;
    read = v;
  }
  return read;
}

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> out;
  for (int v = from; v <= to; ++v) out.push_back(std::to_string(v));
  return out;
}

// Many tasks of every chart, read off the screen as a pupil reads them (the numbers and signs at
// their places in the 8x8 font): the trace and the result worked out from what is read are those
// the check will expect, and what is read is the task the program keeps.
TEST(Tasks, WhatAPupilReadsOffEachChartIsWhatTheCheckExpects) {
  const std::vector<std::string> signs = {"<", ">", "<>", "="};
  for (int chart = 0; chart < 6; ++chart) {
    SCOPED_TRACE(kChartNames[chart]);
    const ChartTexts& t = kChartTexts[chart];
    Flowtrace f;
    std::set<int> seen;  // operands and, for the branching charts, 100 + whether the condition held
    OnPanel(f, [&] {
      kit::SetRandSeed(static_cast<uint32_t>(500 + chart));
      for (int task = 0; task < 50; ++task) {
        SCOPED_TRACE(task);
        f.DrawPanel(25, 52, 300, 457);
        switch (chart) {
          case 0: f.MakeLinearTask(); break;
          case 1: f.MakeBranchTask(); break;
          case 2: f.MakeBranchTask1(); break;
          case 3: f.MakeBranchTask2(); break;
          case 4: f.MakeBranchTask3(); break;
          default: f.MakeBranchTask4(); break;
        }
        const Framebuffer& s = kit::Screen();
        const auto first = ReadAt(s, t.op1, Numbers(-9, 10));
        ASSERT_TRUE(first) << "the start block's number";
        std::vector<int> op = {0, std::stoi(*first)};  // op[1..]
        for (const Point& place : t.operands) {
          const auto read = ReadOperand(s, place);
          ASSERT_TRUE(read) << "the operand at " << place.x << "," << place.y;
          op.push_back(*read);
          seen.insert(*read);
        }
        for (size_t k = 1; k < op.size(); ++k) ASSERT_EQ(op[k], f.TaskOperands[k]) << "op" << k;

        // The trace as the pupil writes it from the chart.
        std::string rows[5][3];
        auto step = [&rows](size_t row, int total, int operand) {
          rows[row][1] = std::to_string(total) + (operand >= 0 ? "+" : "") + std::to_string(operand);
          rows[row][2] = std::to_string(total + operand);
          return total + operand;
        };
        int total = step(1, op[1], op[2]);
        if (chart == 0) {
          total = step(2, total, op[3]);
          total = step(3, total, op[4]);
        } else {
          const auto sign = ReadAt(s, t.sign, signs);
          const auto constant = ReadAt(s, t.constant, Numbers(0, 10));
          ASSERT_TRUE(sign && constant) << "the condition";
          ASSERT_EQ(kit::ToUtf8(f.RelationTexts[f.RelationIndex]), *sign);
          ASSERT_EQ(f.ConstantIndex - 10, std::stoi(*constant));
          const int relation = static_cast<int>(std::find(signs.begin(), signs.end(), *sign) - signs.begin()) + 1;
          const bool holds = Holds(relation, total, std::stoi(*constant));
          rows[2][1] = std::to_string(total) + *sign + *constant;
          rows[2][2] = holds ? "да" : "нет";
          seen.insert(holds ? 101 : 100);
          const Paths& paths = kPaths[chart - 1];
          size_t row = 3;
          for (int k : holds ? paths.yes : paths.no) total = step(row++, total, op[static_cast<size_t>(k)]);
        }
        for (size_t r = 1; r <= 4; ++r) {
          for (size_t c = 1; c <= 2; ++c) {
            ASSERT_EQ(kit::ToUtf8(f.ExpectedTexts[r][c]), rows[r][c]) << "row " << r << " column " << c;
          }
        }
        ASSERT_EQ(f.AnswerValue, total);
      }
    });
    // A negative operand, 0 and 10 were among them, and in a branching chart both ways were taken.
    EXPECT_TRUE(*seen.begin() < 0 && seen.count(0) && seen.count(10));
    if (chart > 0) {
      EXPECT_TRUE(seen.count(100) && seen.count(101));
    }
  }
}

TEST(Tasks, EndBlockIsOutlinedBlackAndFilledBrownFromItsCentre) {
  Flowtrace f;
  const Framebuffer s = OnPanel(f, [&] { f.DrawEndBlock(163, 389, 32); });
  EXPECT_EQ(s.At(163, 389 - 32), 0);
  EXPECT_EQ(s.At(163 + 32, 389), 0);
  EXPECT_EQ(s.At(163, 389), 6);
  EXPECT_EQ(s.At(163, 389 + 30), 6);
  EXPECT_EQ(s.At(163, 389 + 34), 3);
}

}  // namespace
