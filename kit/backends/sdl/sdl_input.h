#pragma once
// The window's events as the programs see them: keys as DOS codes (with the kit's own layout
// switch), the pointer in picture pixels and its buttons, and the window's own requests.

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "kit/backends/backend.h"
#include "kit/backends/sdl/sdl_presentation.h"
#include "kit/input/keymap.h"

namespace kit::sdl {

// What an event asks of the window besides input for the program.
enum class WindowRequest { None, Close, ToggleFullscreen, Redraw };

class Input {
 public:
  // Appends the DOS codes an event gives to keys and takes pointer changes; positions are mapped
  // through the picture as screen shows it.
  WindowRequest Handle(const SDL_Event& e, const Presentation& screen, std::deque<uint8_t>& keys);

  const PointerState& Pointer() const { return pointer_; }
  void MovePointer(int x, int y);

 private:
  void PointerFromWindow(int wx, int wy, const Presentation& screen);

  KeyTranslator keys_;
  PointerState pointer_;
};

}  // namespace kit::sdl
