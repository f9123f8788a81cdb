#pragma once
// The window's events as the programs see them: keys as DOS codes (with the kit's own layout
// switch and the keypad), the pointer in picture pixels and its buttons, and the window's own
// requests (Alt+Enter; Ctrl+S, Ctrl+O and a dropped file for the session; the program's clock).
// Pointer readings keep every change of the buttons: a press and a release that both come between
// two readings are seen as down by the next reading and as up by the one after.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>

#include "kit/backends/backend.h"
#include "kit/input/keymap.h"
#include "kit/platforms/sdl/sdl_presentation.h"

namespace kit::sdl {

// What an event asks of the window besides input for the program. The session's requests: Save
// (Ctrl+S), Reopen (Ctrl+O) and Open (a file dropped on the window, its path in Dropped()). The
// clock's: Slower (Ctrl+Minus), Faster (Ctrl+Equals; the keypad's minus and plus with Ctrl too),
// Pause (the Pause key, or Ctrl+P where a keyboard has none) and Step (Ctrl+Period). ShowTarget
// (Ctrl+T): a task's target over the picture.
enum class WindowRequest {
  None,
  Close,
  ToggleFullscreen,
  Redraw,
  Moved,
  Save,
  Reopen,
  Open,
  Slower,
  Faster,
  Pause,
  Step,
  ShowTarget
};

class Input {
 public:
  // Appends the DOS codes an event gives to keys and takes pointer changes; positions are mapped
  // through the picture's place in the window.
  WindowRequest Handle(const SDL_Event& e, const PictureInWindow& picture, std::deque<uint8_t>& keys);

  // The pointer as it is now, for drawing it.
  const PointerState& Pointer() const { return live_; }
  // What the program's next reading sees.
  PointerState ReadPointer();
  // True while a change of the buttons waits for a reading.
  bool PointerNews() const { return !unread_.empty(); }
  void MovePointer(int x, int y);

  bool Russian() const { return keys_.Russian(); }
  // The file of the last Open request.
  const std::string& Dropped() const { return dropped_; }

 private:
  void Button(unsigned bit, bool down);

  KeyTranslator keys_;
  PointerState live_;
  PointerState lastRead_;
  std::deque<PointerState> unread_;
  std::string dropped_;
  bool dropText_ = false;  // the text that comes with a shortcut's key
};

}  // namespace kit::sdl
