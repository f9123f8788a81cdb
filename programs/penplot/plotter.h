#pragma once
// The pen plotter's state and operations, one object per run.

#include <array>
#include <cstdint>
#include <vector>

#include "kit/input/verdict_report.h"

namespace penplot {

constexpr int kCellCount = 54;
constexpr int kCellsPerRow = 27;

class Plotter {
 public:
  // Start-up, then the key loop until Esc.
  void Run();

  // Cells[1..54]: 'U', 'D', 'L', 'R', 'A', 'B' or a blank; Cells[0] is unused.
  std::array<char, kCellCount + 1> Cells{};
  int16_t CursorX = 0;
  int16_t CursorY = 0;
  int CursorCell = 0;
  bool PenDown = false;
  int Key = 0;

  // The command a key code writes, or 0 for a code that is no command.
  static char CommandForKey(int code);

 private:
  static void DrawFrame(int x, int y, int colour, int w, int h);
  static void DrawField();
  static void DrawProgramRows(int yNumbers, int yCommands, int first);
  void DrawScreen();
  void EraseCommandText() const;
  void PutCommand(char c);
  void MoveCursorRight();
  void MoveCursorLeft();
  void RunProgram();
  // The cells in order until the first move off the field; drawn gets each line the pen drew.
  void RunCells(std::vector<kit::Segment>& drawn);
  void ClearCells();
};

}  // namespace penplot
