#pragma once
// The mouse driver: five services over the backend's pointer, with the driver's show count.

#include <cstdint>

#include "kit/state/kit_types.h"

namespace kit {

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
