/*
 * Turns SDL events, one at a time, into key codes, pointer state or a request to the window.
 * Handle carries out no request itself but returns it to the caller, and such an event adds no
 * codes. Positions go through the given Presentation, so they fit the picture as it was last
 * drawn.
 */
#include "kit/backends/sdl/sdl_input.h"

#include <algorithm>
#include <vector>

namespace kit::sdl {

namespace {

KeyModifiers Modifiers() {
  const SDL_Keymod m = SDL_GetModState();
  KeyModifiers k;
  k.leftCtrl = (m & KMOD_LCTRL) != 0;
  k.rightCtrl = (m & KMOD_RCTRL) != 0;
  k.leftShift = (m & KMOD_LSHIFT) != 0;
  k.rightShift = (m & KMOD_RSHIFT) != 0;
  k.alt = (m & KMOD_ALT) != 0;
  k.capsLock = (m & KMOD_CAPS) != 0;
  return k;
}

// Buttons without a bit give 0, which leaves the state as it is in Handle.
unsigned ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

}  // namespace

// Changes the program's pointer alone; moving the system's mouse is Presentation::WarpTo's work.
void Input::MovePointer(int x, int y) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void Input::PointerFromWindow(int wx, int wy, const Presentation& screen) {
  int x = 0, y = 0;
  // While the picture has no size the old position stays.
  if (!screen.WindowToScreen(wx, wy, x, y)) return;
  pointer_.x = x;
  pointer_.y = y;
}

WindowRequest Input::Handle(const SDL_Event& e, const Presentation& screen, std::deque<uint8_t>& keys) {
  std::vector<uint8_t> codes;
  switch (e.type) {
    case SDL_QUIT: return WindowRequest::Close;
    case SDL_KEYDOWN: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
        // A held Alt+Enter asks for one switch; its repeats are swallowed here and don't reach the
        // program.
        return e.key.repeat == 0 ? WindowRequest::ToggleFullscreen : WindowRequest::None;
      }
      keys_.KeyDown(static_cast<uint16_t>(sc), Modifiers(), codes);
      break;
    }
    case SDL_TEXTINPUT: keys_.TextInput(e.text.text, codes); break;
    case SDL_MOUSEMOTION: PointerFromWindow(e.motion.x, e.motion.y, screen); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const unsigned bit = ButtonBit(e.button.button);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        pointer_.buttons |= bit;
      } else {
        pointer_.buttons &= ~bit;
      }
      // Taken after the buttons, so that a click carries its own position even without a motion
      // event before it.
      PointerFromWindow(e.button.x, e.button.y, screen);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return WindowRequest::Close;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        return WindowRequest::Redraw;
      }
      break;
    default: break;
  }
  keys.insert(keys.end(), codes.begin(), codes.end());
  return WindowRequest::None;
}

}  // namespace kit::sdl
