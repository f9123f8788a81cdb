#pragma once
// The painter robot. All of its state lives in one object so that every run (and every test)
// starts from zero; the names are the program's own.

#include <array>
#include <cstdint>

#include "kit/text/text.h"

namespace gridpaint {

using kit::Text;

struct ProgramCell {
  uint8_t Letter = 0;   // 'A'..'O', a blank after clearing, 0 at start
  int16_t Number = 0;   // the row typed, 0 when none; anything 0..99 is kept
  uint16_t Colour = 0;  // 14, 2, 4 or 1; 0 when no colour was chosen
};

constexpr int kCellCount = 46;

// Key codes the program reacts to. Only the second code of an extended key is looked at, so the
// plain characters with the same codes act alike ("M" is Right, "A" is F7 ...).
constexpr uint8_t kKeyRight = 77;
constexpr uint8_t kKeyLeft = 75;
constexpr uint8_t kKeyF1 = 59;
constexpr uint8_t kKeyF5 = 63;
constexpr uint8_t kKeyF6 = 64;
constexpr uint8_t kKeyF7 = 65;
constexpr uint8_t kKeyF8 = 66;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyEsc = 27;

// Cursor frame tops of the five program rows (frame top + 20).
constexpr int16_t kRowCursorY[5] = {90, 167, 245, 323, 401};
constexpr int16_t kLastRowY = 401;

struct Painter {
  std::array<ProgramCell, kCellCount + 1> Cells{};  // 1..46 used
  int16_t CursorX = 0;
  int16_t CursorY = 0;
  int16_t CursorCell = 0;
  uint8_t CurrentKey = 0;
  uint8_t EntryKey = 0;
  Text NumberText;
  int RunningNumber = 0;  // cell numbers while the program rows are drawn

  // The whole program: start-up, then keys until Esc.
  void Run();

  // Screen.
  void DrawFrame(int x, int y, int colour, int w, int h);
  void DrawKeyBox(int x, int y, int colour, const Text& text);
  void DrawGrid();
  void DrawProgramRow(int y, int n, int x);
  void DrawScreen();

  // Cells and cursor.
  void EraseSlot(int dx);
  void ApplyColourKey();
  void ClearCell();
  void MoveCursorRight();
  void MoveCursorLeft();

  // Keys.
  // Acts on CurrentKey; false once the learner asked to leave.
  bool ActOnKey();
  // A command typed into the cursor cell; gives the main-loop step to go on with.
  int CommandEntry();
  // True when the key read was one of the entry keys (colours and arrows).
  bool ReadDigitOrKey();
  void AppendDigit(int dx);
  // The number the cursor cell keeps, in its digit slots.
  void ShowKeptNumber();

  // Running and help.
  void RunProgram();
  void ShowKeyHelp();
};

bool IsEntryKey(uint8_t code);
bool IsDigit(uint8_t code);
bool IsCommandLetter(uint8_t code);

}  // namespace gridpaint
