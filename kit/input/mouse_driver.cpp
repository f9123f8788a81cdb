#include "kit/input/mouse_driver.h"

#include "kit/state/kit_state.h"

namespace kit {

namespace {

MouseState& Mouse() { return State().mouse; }

void UpdateVisibility() { CurrentBackend().SetPointerVisible(Mouse().showCount == 0); }

// The driver itself, answering the services by AX.
void MouseService(MouseRegisters& r) {
  Backend& backend = CurrentBackend();
  switch (r.ax) {
    case 0:  // reset: pointer hidden, at the centre of the screen
      Mouse().showCount = -1;
      UpdateVisibility();
      backend.WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
      r.ax = 0xFFFF;
      r.bx = 2;
      break;
    case 1:
      if (Mouse().showCount < 0) ++Mouse().showCount;
      UpdateVisibility();
      break;
    case 2:
      --Mouse().showCount;
      UpdateVisibility();
      break;
    case 3: {
      PresentIfChanged(true);
      backend.Poll(PollKind::Pointer);
      const PointerState p = backend.ReadPointer();
      r.bx = static_cast<uint16_t>(p.buttons & 7);
      r.cx = static_cast<uint16_t>(p.x);
      r.dx = static_cast<uint16_t>(p.y);
      break;
    }
    case 4: backend.WarpPointer(r.cx, r.dx); break;
    default: break;
  }
}

}  // namespace

void MouseDriverStartup() {
  // The registers and the show count start afresh with the kit's state (RunProgram).
  Mouse().present = CurrentBackend().HasMouse();
  CurrentBackend().SetPointerVisible(false);
}

bool MousePresent() { return Mouse().present; }
const MouseRegisters& MouseRegs() { return Mouse().regs; }

bool MouseReset(uint16_t& buttons) {
  if (Mouse().present) {
    Mouse().regs.ax = 0;
    MouseService(Mouse().regs);
    if (Mouse().regs.ax != 0) {
      buttons = Mouse().regs.bx;
      return true;
    }
  }
  buttons = 0;
  return false;
}

void MouseShow() {
  if (!Mouse().present) return;
  Mouse().regs.ax = 1;
  MouseService(Mouse().regs);
}

void MouseHide() {
  if (!Mouse().present) return;
  Mouse().regs.ax = 2;
  MouseService(Mouse().regs);
}

void MouseRead(uint16_t& x, uint16_t& y, uint16_t& buttons) {
  if (!Mouse().present) {
    // No driver, no button; the poll still lets time pass so the loop does not spin.
    PresentIfChanged(true);
    CurrentBackend().Poll(PollKind::Pointer);
    buttons = 0;
    return;
  }
  Mouse().regs.ax = 3;
  MouseService(Mouse().regs);
  x = Mouse().regs.cx;
  y = Mouse().regs.dx;
  buttons = Mouse().regs.bx;
}

void MouseMoveTo(uint16_t x, uint16_t y) {
  if (!Mouse().present) return;
  Mouse().regs.ax = 4;
  Mouse().regs.cx = x;
  Mouse().regs.dx = y;
  MouseService(Mouse().regs);
}

}  // namespace kit
