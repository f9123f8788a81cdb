// Start-up, the outer loop (mode dialog, then the main screen) and the menu loop.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/flowtrace/labels.h"

namespace flowtrace {

namespace {

constexpr int kMenuX = 350;
constexpr int kMenuWidth = 241;
constexpr int kMenuFirstY = 67;
constexpr int kMenuLastY = 212;
constexpr int kMenuStep = 29;

constexpr int kItemNewTask = 67;
constexpr int kItemTable = 96;
constexpr int kItemAnswer = 125;
constexpr int kItemCheck = 154;
constexpr int kItemHelp = 183;
constexpr int kItemLeave = 212;

constexpr int kMenuButtonYs[] = {kItemNewTask, kItemTable, kItemAnswer, kItemCheck, kItemHelp, kItemLeave};

// Only the rows strictly inside a button and the columns strictly inside the menu count.
bool OnMenuItem(uint16_t x, uint16_t y, int itemY) {
  return kMenuX < x && x < kMenuX + kMenuWidth && itemY < y && y < itemY + 20;
}

}  // namespace

void Flowtrace::FillTaskTables() {
  for (int i = 1; i <= 20; ++i) OperandTable[static_cast<size_t>(i)] = static_cast<int16_t>(i - 10);
  RelationTexts[1] = Text("<");
  RelationTexts[2] = Text(">");
  RelationTexts[3] = Text("<>");
  RelationTexts[4] = Text("=");
}

void Flowtrace::StartUp() {
  // The mouse driver has already made its one check (RunProgram does it before this body).
  WorkingSums = {};
  kit::Randomize();
  FillTraceTableKeys();
  kit::InitGraph(0, 0, "");
  FillTaskTables();
}

void Flowtrace::Run() {
  StartUp();
  for (;;) {
    ShowModeDialog();
    if (TaskMode == 4) return;
    DrawMainScreen();
    MenuLoop();
  }
}

void Flowtrace::DrawMainScreen() {
  kit::SetColor(1);
  kit::Line(0, 0, 640, 0);
  kit::Line(639, 0, 639, 480);
  kit::Line(639, 479, 0, 479);
  kit::Line(0, 479, 0, 0);
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::FloodFill(1, 1, 1);

  DrawPanel(205, 15, 425, 28);
  kit::SetColor(4);
  // The "=" marks around the title and its hyphen are overlays on its blank cells.
  kit::DrawGlyphText(241, 18, 4, kit::Glyphs("    Блок схемы"));
  kit::OutTextXY(225, 18, Text("=         -           ="));

  DrawPanel(25, 52, 300, 457);
  DrawPanel(330, 277, 610, 457);
  DrawPanel(330, 52, 610, 247);
  ResetTracePanel();
  for (int y : kMenuButtonYs) DrawMenuButton(kMenuX, y, 7, 8, kMenuWidth);
  DrawTracePanel(8, 8, 8, 4, 14, 1);
  NextTask();
  MenuCursorY = kMenuFirstY;
  DrawMenuSelection(kMenuX, MenuCursorY, kMenuWidth, 1);
  ButtonCount = 2;
  if (kit::MouseReset(ButtonCount)) kit::MouseMoveTo(465, 140);
}

void Flowtrace::MenuLoop() {
  auto leave = [this] {
    DrawMenuSelection(kMenuX, MenuCursorY, kMenuWidth, 3);
    AnimateButtonPress(kMenuX, kItemLeave, 8, 7, kMenuWidth);
    kit::MouseHide();
  };
  auto newTask = [this] {
    DrawPanel(25, 52, 300, 457);
    NextTask();
    AnswerEntered = false;
    TableVisited = false;
    // The new task starts with an empty trace table, so the old task's entries must not stay on
    // the screen: the learner would see cells the check takes as empty.
    ResetTracePanel();
  };
  auto pressWithFrame = [this](int itemY) {
    kit::MouseHide();
    DrawMenuSelection(kMenuX, itemY, kMenuWidth, 3);
    AnimateButtonPress(kMenuX, itemY, 8, 7, kMenuWidth);
  };
  auto moveCursor = [this](int newY) {
    kit::MouseHide();
    DrawMenuSelection(kMenuX, MenuCursorY, kMenuWidth, 3);
    MenuCursorY = static_cast<int16_t>(newY);
    DrawMenuSelection(kMenuX, MenuCursorY, kMenuWidth, 1);
    kit::MouseShow();
  };

  for (;;) {
    CheckLabelColour = (AnswerEntered && TableVisited) ? 1 : 8;
    DrawCheckLabel(CheckLabelColour);
    DrawMenuSelection(kMenuX, MenuCursorY, kMenuWidth, 1);
    kit::MouseShow();
    kit::MouseRead(MouseX, MouseY, MouseButtons);

    // The tests run one after the other on the same reading; item 3 is tested twice on purpose,
    // so a click on it shows the press and then opens the answer entry.
    if (MouseButtons & 1) {
      const uint16_t x = MouseX;
      const uint16_t y = MouseY;
      if (OnMenuItem(x, y, kItemNewTask)) {
        pressWithFrame(kItemNewTask);
        newTask();
      }
      if (OnMenuItem(x, y, kItemTable)) {
        pressWithFrame(kItemTable);
        EditTraceTable();
      }
      if (OnMenuItem(x, y, kItemAnswer)) pressWithFrame(kItemAnswer);
      if (OnMenuItem(x, y, kItemLeave)) {
        kit::MouseHide();
        DrawMenuSelection(kMenuX, kItemLeave, kMenuWidth, 3);
        leave();
        return;
      }
      if (OnMenuItem(x, y, kItemAnswer)) {
        kit::MouseHide();
        DrawMenuSelection(kMenuX, kItemAnswer, kMenuWidth, 3);
        EnterAnswer();
      }
      if (OnMenuItem(x, y, kItemCheck) && AnswerEntered && TableVisited) {
        AnimateButtonPress(kMenuX, kItemCheck, 8, 7, kMenuWidth);
        CheckSolution();
        return;
      }
      if (OnMenuItem(x, y, kItemHelp)) {
        AnimateButtonPress(kMenuX, kItemHelp, 8, 7, kMenuWidth);
        ShowHelpScreen();
      }
    }

    if (!kit::KeyPressed()) continue;
    // Codes alone: the 0 of an extended key matches nothing, so "P", "H" and ";" act as
    // Down, Up and F1.
    Key = kit::ReadKey();
    switch (Key) {
      case kit::kScanDown: moveCursor(MenuCursorY >= kMenuLastY ? kMenuFirstY : MenuCursorY + kMenuStep); break;
      case kit::kScanUp: moveCursor(MenuCursorY <= kMenuFirstY ? kMenuLastY : MenuCursorY - kMenuStep); break;
      case kit::kScanF1:
        AnimateButtonPress(kMenuX, kItemHelp, 8, 7, kMenuWidth);
        ShowHelpScreen();
        break;
      case kit::kEnter:
        switch (MenuCursorY) {
          case kItemNewTask:
            AnimateButtonPress(kMenuX, kItemNewTask, 8, 7, kMenuWidth);
            newTask();
            break;
          case kItemTable:
            pressWithFrame(kItemTable);
            EditTraceTable();
            break;
          case kItemAnswer:
            pressWithFrame(kItemAnswer);
            EnterAnswer();
            break;
          case kItemCheck:
            if (AnswerEntered && TableVisited) {
              CheckSolution();
              return;
            }
            break;
          case kItemHelp:
            AnimateButtonPress(kMenuX, kItemHelp, 8, 7, kMenuWidth);
            ShowHelpScreen();
            break;
          case kItemLeave: leave(); return;
          default: break;
        }
        break;
      case kit::kEsc: leave(); return;
      default: break;
    }
  }
}

}  // namespace flowtrace
