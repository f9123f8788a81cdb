#include "programs/plusminus/plusminus.h"

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/plusminus/executor.h"
#include "programs/plusminus/texts.h"

namespace plusminus {

void Executor::Run() {
  kit::SetGlyphVariant(kit::GlyphVariant::Alternate32);
  DrawScreen();
  uint16_t buttons = 0;
  if (!kit::MouseReset(buttons)) {
    ShowNoMouseMessage();
    return;
  }
  kit::MouseShow();
  do {
    WaitLeftButton(PointerX, PointerY);
  } while (ActOnClick());
}

void Executor::WaitLeftButton(uint16_t& x, uint16_t& y) {
  uint16_t buttons = 0;
  do {
    kit::MouseRead(x, y, buttons);
  } while ((buttons & 1) == 0);
}

void Executor::WaitLeftRelease() {
  uint16_t x = 0, y = 0, buttons = 0;
  do {
    kit::MouseRead(x, y, buttons);
  } while ((buttons & 1) != 0);
}

bool Executor::ActOnClick() {
  // Every area is tested against the pointer as it is now: the help panel's closing click
  // clears PointerX so that the areas after Help see nothing.
  for (const HotArea& area : HotAreas) {
    if (PointerX < area.X1 || PointerX > area.X2 || PointerY < area.Y1 || PointerY > area.Y2) {
      continue;
    }
    switch (area.Act) {
      case Action::PlusThree:
        if (StepCount < kMaxSteps) Command(338, 4, 3);
        break;
      case Action::MinusTwo:
        if (StepCount < kMaxSteps) Command(370, 3, -2);
        break;
      case Action::Help:
        PressButton(90);
        kit::MouseShow();
        ShowHelpPanel();
        break;
      case Action::Run: RunProgram(); break;
      case Action::Clear: ClearProgram(); return true;
      case Action::Exit: PressExit(); return false;
    }
  }
  return true;
}

void Executor::PressExit() {
  DrawButtonFrame(477, 408, 8, 15);
  kit::Delay(400);
  DrawButtonFrame(477, 408, 15, 8);
  kit::Delay(200);
}

// Without a mouse no click could ever come, so the program says why and ends on a key.
void Executor::ShowNoMouseMessage() {
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::Bar(180, 190, 460, 262);
  kit::SetColor(14);
  kit::Rectangle(180, 190, 460, 262);
  DrawWordsList(NoMouseLines(), 14);
  kit::ReadKey();
}

void Run() {
  Executor executor;
  executor.Run();
}

}  // namespace plusminus
