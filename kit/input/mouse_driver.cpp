#include "kit/input/mouse_driver.h"

#include "kit/backends/platform.h"

namespace kit {

namespace {

bool g_present = false;
MouseRegisters g_regs;
int g_showCount = -1;  // the pointer is visible at 0; hidden below

void UpdateVisibility() { CurrentBackend().SetPointerVisible(g_showCount == 0); }

// The driver itself, answering the services by AX.
void MouseService(MouseRegisters& r) {
  Backend& backend = CurrentBackend();
  switch (r.ax) {
    case 0:  // reset: pointer hidden, at the centre of the screen
      g_showCount = -1;
      UpdateVisibility();
      backend.WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
      r.ax = 0xFFFF;
      r.bx = 2;
      break;
    case 1:
      if (g_showCount < 0) ++g_showCount;
      UpdateVisibility();
      break;
    case 2:
      --g_showCount;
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
  g_present = CurrentBackend().HasMouse();
  g_regs = MouseRegisters{};
  g_showCount = -1;
  CurrentBackend().SetPointerVisible(false);
}

bool MousePresent() { return g_present; }
const MouseRegisters& MouseRegs() { return g_regs; }

bool MouseReset(uint16_t& buttons) {
  if (g_present) {
    g_regs.ax = 0;
    MouseService(g_regs);
    if (g_regs.ax != 0) {
      buttons = g_regs.bx;
      return true;
    }
  }
  buttons = 0;
  return false;
}

void MouseShow() {
  if (!g_present) return;
  g_regs.ax = 1;
  MouseService(g_regs);
}

void MouseHide() {
  if (!g_present) return;
  g_regs.ax = 2;
  MouseService(g_regs);
}

void MouseRead(uint16_t& x, uint16_t& y, uint16_t& buttons) {
  if (!g_present) {
    // No driver, no button; the poll still lets time pass so the loop does not spin.
    PresentIfChanged(true);
    CurrentBackend().Poll(PollKind::Pointer);
    buttons = 0;
    return;
  }
  g_regs.ax = 3;
  MouseService(g_regs);
  x = g_regs.cx;
  y = g_regs.dx;
  buttons = g_regs.bx;
}

void MouseMoveTo(uint16_t x, uint16_t y) {
  if (!g_present) return;
  g_regs.ax = 4;
  g_regs.cx = x;
  g_regs.dx = y;
  MouseService(g_regs);
}

}  // namespace kit
