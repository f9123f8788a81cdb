#pragma once
// The flowchart-tracing trainer. All of its state lives in one object so that every run (and every
// test) starts from zero; the names are the program's own.

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/text/text.h"

namespace flowtrace {

using kit::Text;

struct Flowtrace {
  // --- start-up, main screen and menu loop ---
  int16_t MenuCursorY = 0;
  uint16_t MouseX = 0;
  uint16_t MouseY = 0;
  uint16_t MouseButtons = 0;
  uint16_t ButtonCount = 0;
  uint16_t CheckLabelColour = 0;
  uint8_t Key = 0;  // the key just read

  // --- task state ---
  std::array<int16_t, 21> OperandTable{};  // 1..20 used
  std::array<Text, 5> RelationTexts{};     // 1..4 used
  int16_t TaskMode = 0;
  // [row 1..4][column 1..2]; index 0 unused.
  std::array<std::array<Text, 3>, 5> EnteredTexts{};
  std::array<std::array<Text, 3>, 5> ExpectedTexts{};
  int16_t AnswerValue = 0;
  Text AnswerText;
  uint16_t RelationIndex = 0;
  uint16_t ConstantIndex = 0;
  Text ConditionText;
  bool AnswerEntered = false;
  bool TableVisited = false;
  std::array<int16_t, 4> WorkingSums{};   // partial sums of the current task
  std::array<int16_t, 6> TaskOperands{};  // op1..op5 of the current task; index 0 unused
  int16_t BranchLayout = 0;               // 0 the fixed layout, 1..4 the random ones
  std::array<int, 4> TasksShown{};        // how many tasks of mode 1..3 this run has made

  // --- trace table editor ---
  int16_t CellX = 0;
  int16_t CellY = 0;
  int16_t CellColumn = 0;
  int16_t CellRow = 0;
  int16_t TextX = 0;
  int16_t TextY = 0;
  Text TraceTableKeys;  // the characters accepted besides the digits

  // Gives TraceTableKeys its members; start-up calls it once.
  void FillTraceTableKeys();

  // Fills OperandTable and RelationTexts; start-up calls it once.
  void FillTaskTables();

  // The whole program: start-up, then the mode dialog and the main screen until the learner leaves.
  void Run();
  // Start-up alone: the tables, the generator's seed and the screen, before the first mode dialog.
  void StartUp();

  // Screen widgets.
  void DrawPanel(int x1, int y1, int x2, int y2);
  void DrawMenuButton(int x, int y, int light, int dark, int width);
  void DrawMenuSelection(int x, int y, int width, int colour);
  void AnimateButtonPress(int x, int y, int first, int second, int width);
  void DrawMenuLabels(int outer, int help, int inner);
  void DrawTracePanel(int grid, int caption, int headers, int outer, int help, int inner);
  void ResetTracePanel();

  // Screens.
  void ShowModeDialog();
  void DrawMainScreen();
  void MenuLoop();
  void ShowHelpScreen();

  // Tasks.
  void ClearTraceTexts();
  void NewTask();
  // NewTask as the screens call it: the next task of the mode, drawn by its number and shown as it.
  void NextTask();
  void DrawStartBlock(int x, int y);
  void DrawActionBlock(int x, int y);
  void DrawEndBlock(int x, int y, int radius);
  void DrawConditionBlock(int x, int y);
  int16_t DrawOperand();
  void MakeLinearTask();
  void MakeBranchTask();
  void MakeRandomBranchTask();
  void MakeBranchTask1();
  void MakeBranchTask2();
  void MakeBranchTask3();
  void MakeBranchTask4();
  // The generators' second half, after the random draws: draw the chart and fill the expected
  // trace from given operands (tests use them to rebuild known tasks).
  void BuildLinearTask(const std::array<int16_t, 4>& operands);
  void BuildBranchTask(int layout, const std::array<int16_t, 5>& operands, uint16_t relationIndex,
                       uint16_t constantIndex);

  // Trace table, answer entry and checking.
  void EditTraceTable();
  void DrawCellFrame(int x, int y, int colour);
  void PickCellByMouse(int x1, int x2, int y1, int y2);
  void ClearCurrentCell();
  void EnterAnswer();
  bool TraceTableCorrect();
  void CheckSolution();
  // The check's verdict, to the kit.
  void ReportCheck(bool tableRight, bool answerRight) const;
};

// Runs a fresh program object; the entry of the executable and of the replay runner.
void Run();
// Its Russian name, which its window and its page are titled with.
inline constexpr const char* kRussianName = "Блок-схемы";

// The screens' own words, for the same tasks on paper: the mode dialog's label of mode 1..3, the
// trace table's caption, and its column headers (column 1..3, line 1..2).
std::string_view ModeLabel(int mode);
std::string_view TraceTableCaption();
std::string_view TraceColumnHeader(int column, int line);

}  // namespace flowtrace
