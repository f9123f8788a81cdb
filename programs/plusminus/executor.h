#pragma once
// The +3/-2 executor. All of its state lives in one object so that every run (and every test)
// starts from zero; the names are the program's own.

#include <array>
#include <cstdint>

#include "kit/graphics/graphics.h"
#include "kit/text/text.h"

namespace plusminus {

// A liquid level: a chord of the vessel's inner circle (centre (320,167), radius 46).
struct Level {
  int16_t XLeft;
  int16_t XRight;
  int16_t Y;
};

// Levels for the totals 1..9 (row 0 is total 1). The heights are not evenly spaced; 8 cannot be
// reached with the two commands but has its row. Each chord must close the vessel off on both
// sides, or the fill below it would run into the whole vessel.
inline constexpr std::array<Level, 9> LevelTable = {{
    {289, 350, 200},
    {281, 358, 190},
    {277, 363, 180},
    {276, 364, 175},
    {275, 365, 168},
    {276, 364, 159},
    {278, 362, 152},
    {281, 359, 145},
    {291, 349, 133},
}};

enum class Action { PlusThree, MinusTwo, Help, Run, Clear, Exit };

// A click area, bounds inclusive, compared as unsigned numbers.
struct HotArea {
  uint16_t X1, X2, Y1, Y2;
  Action Act;
};

// Tested in this order; they do not overlap.
inline constexpr HotArea HotAreas[] = {
    {326, 350, 86, 110, Action::PlusThree}, {358, 382, 86, 110, Action::MinusTwo}, {90, 160, 408, 433, Action::Help},
    {220, 290, 408, 433, Action::Run},      {350, 420, 408, 433, Action::Clear},   {477, 547, 408, 433, Action::Exit},
};

constexpr int kMaxSteps = 5;
constexpr uint16_t kStepsAfterRun = 7;  // refuses further commands until Clear
constexpr uint16_t kEmptyMarkerX = 250;

struct Executor {
  std::array<int16_t, kMaxSteps + 1> ProgramSteps{};  // 1..5 used: 3, -2 or 0
  uint16_t StepCount = 0;
  // 250 while the program is empty, so command n is drawn at 250 + 40n.
  uint16_t NextMarkerX = kEmptyMarkerX;
  int16_t Total = 0;
  kit::Text TotalText;
  bool OverflowShown = false;
  uint16_t PointerX = 0;
  uint16_t PointerY = 0;
  uint16_t LastSecond = 0;
  kit::SavedImage HelpImage;
  uint16_t HelpImageSize = 0;

  // The whole program: the screen, then clicks until Exit.
  void Run();

  void DrawScreen();
  void WaitLeftButton(uint16_t& x, uint16_t& y);
  void WaitLeftRelease();
  // Acts on the last click; false once the learner asked to leave.
  bool ActOnClick();

  void Command(int16_t cx, int colour, int16_t value);
  void RunProgram();
  void DrawLevel(int16_t xLeft, int16_t xRight, int16_t y);
  void ClearProgram();
  void ShowHelpPanel();
  void PressExit();
  void ShowNoMouseMessage();
};

// Drawing shared by the screen and the actions.
void FillArea(int pattern, int colour, int x, int y, int border);
void DrawButtonFrame(int x, int y, int a, int b);
void PressButton(int x);
void DrawProgramTable();
void ShowMessagePlate();
void DrawSpill(int colour);

}  // namespace plusminus
