#pragma once
// The page's keyboard: the browser's key events as DOS codes, through the kit's key map and its
// layout switch, which the page's bar shows.
//
// Limitations: a key's physical position comes from KeyboardEvent.code, which some virtual
// keyboards leave empty (their characters still arrive as text); keys released while the page had
// no focus are never reported, so the modifiers are taken as up when it loses it.

#include <cstdint>
#include <deque>
#include <vector>

#include <emscripten/html5.h>

#include "kit/input/keymap.h"

namespace kit {

class WebKeyboard {
 public:
  // True when the key gave codes: it was the program's, so the browser must not act on it too.
  bool KeyDown(const EmscriptenKeyboardEvent& e);
  void KeyUp(const EmscriptenKeyboardEvent& e);
  void LostFocus() { mods_ = KeyModifiers{}; }

  // Moves the codes typed since the last call to the end of out.
  void TakeInto(std::deque<uint8_t>& out) {
    // One by one: a range insert into a deque is kilobytes of WebAssembly for a few keys.
    for (const uint8_t code : pending_) out.push_back(code);
    pending_.clear();
  }

 private:
  void SetModifier(uint16_t usage, bool down);

  KeyTranslator translator_;
  KeyModifiers mods_;
  std::vector<uint8_t> pending_;
  bool russianShown_ = false;
};

}  // namespace kit
