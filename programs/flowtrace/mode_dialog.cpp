// The first screen and the one every stay on the main screen returns to: the choice of task mode.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/tasks.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

constexpr int kButtonX = 230;
constexpr int kButtonWidth = 182;
constexpr int kFirstY = 185;
constexpr int kLastY = 305;
constexpr int kStep = 40;

struct ModeOption {
  int buttonY;
  int labelX;
  kit::GlyphLiteral label;
};

// Option i (TaskMode i) sits at y = 185 + 40 * (i - 1).
constexpr ModeOption kOptions[] = {
    {185, 253, "Линейный алгоритм"},
    {225, 253, "Задачи с условием"},
    {265, 264, "Разные ветвления"},
    {305, 248, "Выйти из программы"},
};

// A visible top-to-bottom wipe to dark grey.
void WipeScreen() {
  kit::SetColor(8);
  for (int y = 0; y <= 480; ++y) kit::Line(0, y, 640, y);
}

int16_t ModeAt(int buttonY) { return static_cast<int16_t>((buttonY - kFirstY) / kStep + 1); }

}  // namespace

std::string_view ModeLabel(int mode) { return kOptions[mode - 1].label.utf8; }

void Flowtrace::ShowModeDialog() {
  AnswerEntered = false;
  TableVisited = false;
  kit::ShowTask(0);
  MouseX = 0;
  MouseY = 0;
  int16_t dialogCursorY = kFirstY;

  WipeScreen();
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::FloodFill(1, 1, 1);
  DrawPanel(200, 120, 440, 350);
  for (const ModeOption& option : kOptions) DrawMenuButton(kButtonX, option.buttonY, 7, 8, kButtonWidth);
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  kit::SetColor(4);
  kit::DrawGlyphText(293, 151, 4, kit::Glyphs("Задания"));
  kit::OutTextXY(353, 155, Text(":"));
  kit::SetColor(1);
  for (const ModeOption& option : kOptions) {
    kit::DrawGlyphText(option.labelX, option.buttonY + 6, 1, kit::Glyphs(option.label));
  }
  DrawMenuSelection(kButtonX, kFirstY, kButtonWidth, 1);
  ButtonCount = 2;
  if (kit::MouseReset(ButtonCount)) kit::MouseShow();

  auto moveCursor = [&](int newY) {
    kit::MouseHide();
    DrawMenuSelection(kButtonX, dialogCursorY, kButtonWidth, 3);
    dialogCursorY = static_cast<int16_t>(newY);
    DrawMenuSelection(kButtonX, dialogCursorY, kButtonWidth, 1);
    kit::MouseShow();
  };

  bool chosen = false;
  while (!chosen) {
    kit::MouseShow();
    kit::MouseRead(MouseX, MouseY, MouseButtons);
    if (MouseButtons & 1) {
      // Bands from the last option up; x is not tested, so a click beside the panel counts too.
      for (int i = 3; i >= 0 && !chosen; --i) {
        const int y = kOptions[i].buttonY;
        if (y < MouseY && MouseY < y + 20) {
          TaskMode = ModeAt(y);
          kit::MouseHide();
          DrawMenuSelection(kButtonX, dialogCursorY, kButtonWidth, 3);
          AnimateButtonPress(kButtonX, y, 8, 7, kButtonWidth);
          chosen = true;
        }
      }
      if (chosen) break;
    }
    if (!kit::KeyPressed()) continue;
    // Codes alone, as in the menu: "P" and "H" act as Down and Up.
    Key = kit::ReadKey();
    switch (Key) {
      case kit::kScanDown: moveCursor(dialogCursorY >= kLastY ? kFirstY : dialogCursorY + kStep); break;
      case kit::kScanUp: moveCursor(dialogCursorY <= kFirstY ? kLastY : dialogCursorY - kStep); break;
      case kit::kEnter:
        TaskMode = ModeAt(dialogCursorY);
        AnimateButtonPress(kButtonX, dialogCursorY, 8, 7, kButtonWidth);
        chosen = true;
        break;
      case kit::kEsc:
        kit::MouseHide();
        DrawMenuSelection(kButtonX, dialogCursorY, kButtonWidth, 3);
        AnimateButtonPress(kButtonX, kLastY, 8, 7, kButtonWidth);
        TaskMode = 4;
        chosen = true;
        break;
      default: break;
    }
  }

  kit::MouseHide();
  WipeScreen();
  kit::SetTextJustify(kit::LeftText, kit::TopText);
}

}  // namespace flowtrace
