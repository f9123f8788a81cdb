#pragma once
// Turns a keyboard's events into DOS key codes, with the built-in layout switch: left Ctrl + left
// Shift selects Latin letters (the system's own text input), right Ctrl + right Shift selects
// Russian letters on the standard JCUKEN positions. Keys are named by their physical position as
// USB HID usage codes, which both SDL scancodes and the browser's key codes map onto. The keypad's
// digits and point are the grey keys with Num Lock off and type themselves with it on.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kit {

namespace hid {
constexpr uint16_t A = 0x04, Z = 0x1D, Enter = 0x28, Escape = 0x29, Backspace = 0x2A, Tab = 0x2B, Space = 0x2C,
                   LeftBracket = 0x2F, RightBracket = 0x30, Semicolon = 0x33, Apostrophe = 0x34, Grave = 0x35,
                   Comma = 0x36, Period = 0x37, CapsLock = 0x39, F1 = 0x3A, F10 = 0x43, Insert = 0x49, Home = 0x4A,
                   PageUp = 0x4B, Delete = 0x4C, End = 0x4D, PageDown = 0x4E, Right = 0x4F, Left = 0x50, Down = 0x51,
                   Up = 0x52, KeypadEnter = 0x58, Keypad1 = 0x59, Keypad9 = 0x61, Keypad0 = 0x62, KeypadPeriod = 0x63,
                   LeftCtrl = 0xE0, LeftShift = 0xE1, LeftAlt = 0xE2, RightCtrl = 0xE4, RightShift = 0xE5,
                   RightAlt = 0xE6;
}  // namespace hid

struct KeyModifiers {
  bool leftCtrl = false, rightCtrl = false, leftShift = false, rightShift = false;
  bool alt = false, capsLock = false, numLock = false;
  bool Shift() const { return leftShift || rightShift; }
  bool Ctrl() const { return leftCtrl || rightCtrl; }
};

class KeyTranslator {
 public:
  // A key went down (or repeats); the DOS codes it gives are appended to out.
  void KeyDown(uint16_t key, const KeyModifiers& mods, std::vector<uint8_t>& out);
  // Text the system typed; each character with a CP866 code gives that code.
  void TextInput(std::string_view utf8, std::vector<uint8_t>& out);

  bool Russian() const { return russian_; }
  void SetRussian(bool russian) { russian_ = russian; }

 private:
  bool russian_ = false;
  // The key just taken as a Russian letter also reaches us as system text, which must be dropped.
  bool dropNextText_ = false;
};

}  // namespace kit
