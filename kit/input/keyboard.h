#pragma once
// The keyboard in DOS codes: Enter 13, Backspace 8, Tab 9, Esc 27, Space 32, CP866 letters; an
// extended key is 0 followed by its scan code.

#include <cstdint>

namespace kit {

constexpr uint8_t kEnter = 13, kBackspace = 8, kTab = 9, kEsc = 27, kSpace = 32;
// Scan codes that follow the 0 of an extended key.
constexpr uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77, kScanHome = 71, kScanEnd = 79,
                  kScanPgUp = 73, kScanPgDn = 81, kScanInsert = 82, kScanDelete = 83,
                  kScanF1 = 59;  // F1..F10 are 59..68

bool KeyPressed();
uint8_t ReadKey();

}  // namespace kit
