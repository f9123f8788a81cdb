#include "kit/platforms/web/web_keyboard.h"

#include <emscripten.h>

#include <array>
#include <string_view>

// clang-format off
EM_JS(int, kit_web_caps_lock, (), { return KitPage.capsLock ? 1 : 0; });
EM_JS(void, kit_web_layout, (int russian), { KitPage.setLayout(russian !== 0); });
// clang-format on

namespace kit {

namespace {

// The browser's physical key names (KeyboardEvent.code) as HID usages, the form KeyTranslator takes.
struct CodeName {
  std::string_view name;
  uint16_t usage;
};
constexpr std::array<CodeName, 73> kCodes = {{
    {"Digit1", 0x1E},
    {"Digit2", 0x1F},
    {"Digit3", 0x20},
    {"Digit4", 0x21},
    {"Digit5", 0x22},
    {"Digit6", 0x23},
    {"Digit7", 0x24},
    {"Digit8", 0x25},
    {"Digit9", 0x26},
    {"Digit0", 0x27},
    {"Enter", 0x28},
    {"Escape", 0x29},
    {"Backspace", 0x2A},
    {"Tab", 0x2B},
    {"Space", 0x2C},
    {"Minus", 0x2D},
    {"Equal", 0x2E},
    {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},
    {"Backslash", 0x31},
    {"Semicolon", 0x33},
    {"Quote", 0x34},
    {"Backquote", 0x35},
    {"Comma", 0x36},
    {"Period", 0x37},
    {"Slash", 0x38},
    {"CapsLock", 0x39},
    {"F1", 0x3A},
    {"F2", 0x3B},
    {"F3", 0x3C},
    {"F4", 0x3D},
    {"F5", 0x3E},
    {"F6", 0x3F},
    {"F7", 0x40},
    {"F8", 0x41},
    {"F9", 0x42},
    {"F10", 0x43},
    {"F11", 0x44},
    {"F12", 0x45},
    {"Insert", 0x49},
    {"Home", 0x4A},
    {"PageUp", 0x4B},
    {"Delete", 0x4C},
    {"End", 0x4D},
    {"PageDown", 0x4E},
    {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},
    {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumpadDivide", 0x54},
    {"NumpadMultiply", 0x55},
    {"NumpadSubtract", 0x56},
    {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},
    {"Numpad1", 0x59},
    {"Numpad2", 0x5A},
    {"Numpad3", 0x5B},
    {"Numpad4", 0x5C},
    {"Numpad5", 0x5D},
    {"Numpad6", 0x5E},
    {"Numpad7", 0x5F},
    {"Numpad8", 0x60},
    {"Numpad9", 0x61},
    {"Numpad0", 0x62},
    {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},
    {"ControlLeft", 0xE0},
    {"ShiftLeft", 0xE1},
    {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},
    {"ControlRight", 0xE4},
    {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},
}};

uint16_t UsageOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return static_cast<uint16_t>(hid::A + (code[3] - 'A'));
  }
  for (const CodeName& c : kCodes) {
    if (c.name == code) return c.usage;
  }
  return 0;
}

// A typed character is one code point; named keys ("Enter", "Shift") are longer.
bool IsOneCharacter(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  size_t len = 1;
  if (lead >= 0xF0) {
    len = 4;
  } else if (lead >= 0xE0) {
    len = 3;
  } else if (lead >= 0xC0) {
    len = 2;
  }
  return utf8.size() == len;
}

}  // namespace

void WebKeyboard::SetModifier(uint16_t usage, bool down) {
  switch (usage) {
    case hid::LeftCtrl: mods_.leftCtrl = down; break;
    case hid::RightCtrl: mods_.rightCtrl = down; break;
    case hid::LeftShift: mods_.leftShift = down; break;
    case hid::RightShift: mods_.rightShift = down; break;
    default: break;
  }
}

bool WebKeyboard::KeyDown(const EmscriptenKeyboardEvent& e) {
  const uint16_t usage = UsageOf(e.code);
  mods_.alt = e.altKey != 0;
  mods_.capsLock = kit_web_caps_lock() != 0;
  // A keypad key is named as its grey key (ArrowUp, Home) with Num Lock off and is its digit with
  // it on: its name tells more surely than the lock's state, which a Mac keyboard does not have.
  mods_.numLock = IsOneCharacter(e.key);
  std::vector<uint8_t> codes;
  if (usage != 0) translator_.KeyDown(usage, mods_, codes);
  SetModifier(usage, true);
  // Ctrl or Alt alone make browser shortcuts, not text; both together are AltGr on some systems.
  const bool shortcut = (e.ctrlKey != 0) != (e.altKey != 0) || e.metaKey != 0;
  if (!shortcut && IsOneCharacter(e.key)) translator_.TextInput(e.key, codes);
  if (translator_.Russian() != russianShown_) {
    russianShown_ = translator_.Russian();
    kit_web_layout(russianShown_ ? 1 : 0);
  }
  pending_.insert(pending_.end(), codes.begin(), codes.end());
  return !codes.empty();
}

void WebKeyboard::KeyUp(const EmscriptenKeyboardEvent& e) { SetModifier(UsageOf(e.code), false); }

}  // namespace kit
