#pragma once
// The mouse driver: five services over the backend's pointer, with the driver's show count.

#include <cstdint>

namespace kit {

// The register record the services are called with; each service sets only the fields it names.
struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
};

// Decides MousePresent, once, before the program's own start-up (RunProgram calls it).
void MouseDriverStartup();
bool MousePresent();
const MouseRegisters& MouseRegs();

bool MouseReset(uint16_t& buttons);
void MouseShow();
void MouseHide();
void MouseRead(uint16_t& x, uint16_t& y, uint16_t& buttons);
void MouseMoveTo(uint16_t x, uint16_t y);

}  // namespace kit
