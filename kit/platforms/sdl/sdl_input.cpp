#include "kit/platforms/sdl/sdl_input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kit::sdl {

namespace {

// A program that never reads the pointer must not collect clicks without end.
constexpr size_t kMaxUnread = 8;

KeyModifiers Modifiers(uint16_t m) {
  KeyModifiers k;
  k.leftCtrl = (m & KMOD_LCTRL) != 0;
  k.rightCtrl = (m & KMOD_RCTRL) != 0;
  k.leftShift = (m & KMOD_LSHIFT) != 0;
  k.rightShift = (m & KMOD_RSHIFT) != 0;
  k.alt = (m & KMOD_ALT) != 0;
  k.capsLock = (m & KMOD_CAPS) != 0;
  k.numLock = (m & KMOD_NUM) != 0;
  return k;
}

unsigned ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// The letter of a Ctrl shortcut: by the layout's own letter where it is a Latin one, else by the
// key's place (a Russian layout), so that Ctrl+S is the key marked S on either.
char ShortcutLetter(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>('a' + (key.sym - SDLK_a));
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// The window's own Ctrl shortcuts: the session's and the clock's. The clock's go by the key's
// place, so that they are where they are on any layout.
WindowRequest Shortcut(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_PAUSE) return WindowRequest::Pause;
  // Ctrl with Alt is AltGr on some layouts: a character, not a shortcut.
  if ((key.mod & KMOD_CTRL) == 0 || (key.mod & KMOD_ALT) != 0) return WindowRequest::None;
  switch (key.scancode) {
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS: return WindowRequest::Slower;
    case SDL_SCANCODE_EQUALS:
    case SDL_SCANCODE_KP_PLUS: return WindowRequest::Faster;
    case SDL_SCANCODE_PERIOD: return WindowRequest::Step;
    default: break;
  }
  switch (ShortcutLetter(key)) {
    case 's': return WindowRequest::Save;
    case 'o': return WindowRequest::Reopen;
    case 'p': return WindowRequest::Pause;
    case 't': return WindowRequest::ShowTarget;
    default: return WindowRequest::None;
  }
}

}  // namespace

void Input::MovePointer(int x, int y) {
  live_.x = std::clamp(x, 0, kScreenWidth - 1);
  live_.y = std::clamp(y, 0, kScreenHeight - 1);
}

PointerState Input::ReadPointer() {
  if (unread_.empty()) {
    lastRead_ = live_;
  } else {
    lastRead_ = unread_.front();
    unread_.pop_front();
  }
  return lastRead_;
}

void Input::Button(unsigned bit, bool down) {
  if (bit == 0) return;
  live_.buttons = down ? (live_.buttons | bit) : (live_.buttons & ~bit);
  const unsigned seen = unread_.empty() ? lastRead_.buttons : unread_.back().buttons;
  if (live_.buttons == seen) return;
  if (unread_.size() >= kMaxUnread) unread_.pop_front();
  unread_.push_back(live_);
}

WindowRequest Input::Handle(const SDL_Event& e, const PictureInWindow& picture, std::deque<uint8_t>& keys) {
  std::vector<uint8_t> codes;
  switch (e.type) {
    case SDL_QUIT: return WindowRequest::Close;
    case SDL_KEYDOWN: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
        return e.key.repeat == 0 ? WindowRequest::ToggleFullscreen : WindowRequest::None;
      }
      dropText_ = false;
      if (const WindowRequest shortcut = Shortcut(e.key.keysym); shortcut != WindowRequest::None) {
        // X types the key's character with Ctrl too where it is no letter ("-", "=", "."): it is
        // the shortcut's, not the program's.
        dropText_ =
            shortcut == WindowRequest::Slower || shortcut == WindowRequest::Faster || shortcut == WindowRequest::Step;
        // A held Ctrl+Period steps on and on; the other shortcuts act once.
        return e.key.repeat == 0 || shortcut == WindowRequest::Step ? shortcut : WindowRequest::None;
      }
      keys_.KeyDown(static_cast<uint16_t>(sc), Modifiers(e.key.keysym.mod), codes);
      break;
    }
    case SDL_TEXTINPUT:
      if (!std::exchange(dropText_, false)) keys_.TextInput(e.text.text, codes);
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: {
      // The event owns the name.
      const bool file = e.type == SDL_DROPFILE && e.drop.file != nullptr;
      if (file) dropped_ = e.drop.file;
      SDL_free(e.drop.file);
      if (file) return WindowRequest::Open;
      break;
    }
    case SDL_MOUSEMOTION: picture.ToPicture(e.motion.x, e.motion.y, live_.x, live_.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      picture.ToPicture(e.button.x, e.button.y, live_.x, live_.y);
      Button(ButtonBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return WindowRequest::Close;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowRequest::Redraw;
        case SDL_WINDOWEVENT_MOVED: return WindowRequest::Moved;
        default: break;
      }
      break;
    default: break;
  }
  keys.insert(keys.end(), codes.begin(), codes.end());
  return WindowRequest::None;
}

}  // namespace kit::sdl
