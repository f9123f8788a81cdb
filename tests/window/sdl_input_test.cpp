// The window's events as the programs see them, from synthetic SDL events (no window needed):
// quick clicks, the keypad, the layout switch and where a pointer position lands on the picture.
#include "kit/platforms/sdl/sdl_input.h"

#include <SDL.h>

#include <deque>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::sdl::Input;
using kit::sdl::PictureInWindow;
using kit::sdl::WindowRequest;

// The picture as a 1366x768 screen shows it.
const PictureInWindow kLaptop{{171, 0, 1024, 768}, 1.0f};

SDL_Event Button(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Key(SDL_Scancode sc, uint16_t mod = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

struct Window {
  Input input;
  std::deque<uint8_t> keys;
  WindowRequest Send(const SDL_Event& e) { return input.Handle(e, kLaptop, keys); }
  unsigned Read() { return input.ReadPointer().buttons; }
  std::vector<uint8_t> Keys() {
    std::vector<uint8_t> out(keys.begin(), keys.end());
    keys.clear();
    return out;
  }
};

TEST(WindowInput, AClickBetweenTwoReadingsIsSeenDownThenUp) {
  Window w;
  EXPECT_FALSE(w.input.PointerNews());
  w.Send(Button(true, 600, 400));
  w.Send(Button(false, 600, 400));
  EXPECT_TRUE(w.input.PointerNews()) << "a poll must not wait while a click is unread";
  EXPECT_EQ(w.Read(), 1u);
  EXPECT_EQ(w.Read(), 0u);
  EXPECT_EQ(w.Read(), 0u);
  EXPECT_FALSE(w.input.PointerNews());

  // A double click is two clicks.
  for (const bool down : {true, false, true, false}) w.Send(Button(down, 600, 400));
  EXPECT_EQ((std::vector<unsigned>{w.Read(), w.Read(), w.Read(), w.Read(), w.Read()}),
            (std::vector<unsigned>{1, 0, 1, 0, 0}));

  // A held button is down for as long as it is held, as before; the right button is bit 1.
  w.Send(Button(true, 600, 400, SDL_BUTTON_RIGHT));
  EXPECT_EQ(w.Read(), 2u);
  EXPECT_EQ(w.Read(), 2u);
  w.Send(Button(false, 600, 400, SDL_BUTTON_RIGHT));
  EXPECT_EQ(w.Read(), 0u);
}

TEST(WindowInput, AQuickClickLandsWhereItWasMadeEvenIfThePointerMovedOn) {
  Window w;
  w.Send(Motion(171 + 160 * 8 / 5, 250 * 8 / 5));  // hanoi's first peg
  w.Send(Button(true, 171 + 160 * 8 / 5, 250 * 8 / 5));
  w.Send(Button(false, 171 + 160 * 8 / 5, 250 * 8 / 5));
  w.Send(Motion(1000, 700));
  const kit::PointerState press = w.input.ReadPointer();
  EXPECT_EQ(press.buttons, 1u);
  EXPECT_EQ(press.x, 160);
  EXPECT_EQ(press.y, 250);
  EXPECT_EQ(w.input.ReadPointer().buttons, 0u);
  const kit::PointerState now = w.input.ReadPointer();
  EXPECT_EQ(now.x, (1000 - 171) * 5 / 8);
  EXPECT_EQ(w.input.Pointer().x, now.x) << "the arrow is drawn where the pointer is";
}

TEST(WindowInput, AProgramThatNeverReadsThePointerKeepsOnlyTheLastClicks) {
  Window w;
  for (int i = 0; i < 100; ++i) {
    w.Send(Button(true, 600, 400));
    w.Send(Button(false, 600, 400));
  }
  int readings = 0;
  while (w.input.PointerNews() && readings < 1000) {
    w.Read();
    ++readings;
  }
  EXPECT_LE(readings, 8);
  EXPECT_EQ(w.Read(), 0u);
}

TEST(WindowInput, PositionsFollowThePictureIncludingTheBarsBesideIt) {
  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {171, 0, 0, 0}, {1194, 767, 639, 479}, {10, 300, 0, 187},    {1360, 300, 639, 187},
      {172, 1, 0, 0}, {173, 2, 1, 1},        {683, 384, 320, 240}, {171 + 1023, 0, 639, 0},
  };
  for (const Case& c : cases) {
    Window w;
    w.Send(Motion(c.wx, c.wy));
    EXPECT_EQ(w.input.Pointer().x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(w.input.Pointer().y, c.y) << c.wx << "," << c.wy;
  }
  // On a high-DPI screen a window unit is two pixels.
  Window w;
  w.input.Handle(Motion(320, 240), PictureInWindow{{0, 0, 1280, 960}, 2.0f}, w.keys);
  EXPECT_EQ(w.input.Pointer().x, 320);
  EXPECT_EQ(w.input.Pointer().y, 240);
}

TEST(WindowInput, KeypadWithAndWithoutNumLock) {
  struct Case {
    SDL_Scancode sc;
    const char* text;  // the system's text with Num Lock on
    std::vector<uint8_t> off, on;
  };
  const Case cases[] = {
      {SDL_SCANCODE_KP_8, "8", {0, 72}, {'8'}},     {SDL_SCANCODE_KP_2, "2", {0, 80}, {'2'}},
      {SDL_SCANCODE_KP_4, "4", {0, 75}, {'4'}},     {SDL_SCANCODE_KP_6, "6", {0, 77}, {'6'}},
      {SDL_SCANCODE_KP_7, "7", {0, 71}, {'7'}},     {SDL_SCANCODE_KP_1, "1", {0, 79}, {'1'}},
      {SDL_SCANCODE_KP_9, "9", {0, 73}, {'9'}},     {SDL_SCANCODE_KP_3, "3", {0, 81}, {'3'}},
      {SDL_SCANCODE_KP_0, "0", {0, 82}, {'0'}},     {SDL_SCANCODE_KP_PERIOD, ".", {0, 83}, {'.'}},
      {SDL_SCANCODE_KP_ENTER, nullptr, {13}, {13}},
  };
  for (const Case& c : cases) {
    Window w;
    w.Send(Key(c.sc));
    EXPECT_EQ(w.Keys(), c.off) << SDL_GetScancodeName(c.sc);
    w.Send(Key(c.sc, KMOD_NUM));
    if (c.text != nullptr) w.Send(Text(c.text));
    EXPECT_EQ(w.Keys(), c.on) << SDL_GetScancodeName(c.sc) << " with Num Lock";
  }
  Window w;
  EXPECT_EQ(w.Send(Key(SDL_SCANCODE_KP_ENTER, KMOD_LALT)), WindowRequest::ToggleFullscreen);
  EXPECT_TRUE(w.Keys().empty());
}

// The clock's keys by their place, with either Ctrl; the character X types with some of them is
// no key for the program, and the next key's text is again.
TEST(WindowInput, TheClocksKeysAreTheWindowsOwn) {
  struct Case {
    SDL_Scancode sc;
    uint16_t mod;
    const char* text;
    WindowRequest request;
  };
  const Case cases[] = {
      {SDL_SCANCODE_MINUS, KMOD_LCTRL, "-", WindowRequest::Slower},
      {SDL_SCANCODE_KP_MINUS, KMOD_RCTRL | KMOD_NUM, "-", WindowRequest::Slower},
      {SDL_SCANCODE_EQUALS, KMOD_LCTRL, "=", WindowRequest::Faster},
      {SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, "+", WindowRequest::Faster},
      {SDL_SCANCODE_PERIOD, KMOD_RCTRL, ".", WindowRequest::Step},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, nullptr, WindowRequest::Pause},
      {SDL_SCANCODE_P, KMOD_LCTRL, nullptr, WindowRequest::Pause},
  };
  for (const Case& c : cases) {
    Window w;
    EXPECT_EQ(w.Send(Key(c.sc, c.mod)), c.request) << SDL_GetScancodeName(c.sc);
    if (c.text != nullptr) w.Send(Text(c.text));
    w.Send(Key(c.sc));
    w.Send(Text("-"));
    EXPECT_EQ(w.Keys(), std::vector<uint8_t>{'-'}) << SDL_GetScancodeName(c.sc);
  }
  Window w;
  SDL_Event held = Key(SDL_SCANCODE_PERIOD, KMOD_LCTRL);
  held.key.repeat = 1;
  EXPECT_EQ(w.Send(held), WindowRequest::Step) << "a held Ctrl+Period steps on";
  held.key.keysym.scancode = SDL_SCANCODE_MINUS;
  EXPECT_EQ(w.Send(held), WindowRequest::None) << "a held Ctrl+Minus slows down once";
  EXPECT_EQ(w.Send(Key(SDL_SCANCODE_MINUS, KMOD_LCTRL | KMOD_LALT)), WindowRequest::None) << "AltGr";
}

// Ctrl+S and Ctrl+O go by the letter the layout gives the key where it is a Latin one, else by the
// key's place: on a Russian layout the keys marked S and O give ы and щ. Ctrl with Alt is AltGr.
TEST(WindowInput, SessionShortcutsGoByTheLatinLetterOrTheKeysPlace) {
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode sym;
    uint16_t mod;
    WindowRequest request;
  };
  const Case cases[] = {
      {SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, WindowRequest::Save},
      {SDL_SCANCODE_O, SDLK_o, KMOD_RCTRL, WindowRequest::Reopen},
      {SDL_SCANCODE_S, 0x44B, KMOD_LCTRL, WindowRequest::Save},     // ы
      {SDL_SCANCODE_O, 0x449, KMOD_RCTRL, WindowRequest::Reopen},   // щ
      {SDL_SCANCODE_S, SDLK_o, KMOD_LCTRL, WindowRequest::Reopen},  // Dvorak: the key marked S gives o
      {SDL_SCANCODE_SEMICOLON, SDLK_s, KMOD_LCTRL, WindowRequest::Save},
      {SDL_SCANCODE_S, 0x44B, KMOD_NONE, WindowRequest::None},
      {SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_RALT, WindowRequest::None},
      {SDL_SCANCODE_D, 0x432, KMOD_LCTRL, WindowRequest::None},  // в: no shortcut
  };
  for (const Case& c : cases) {
    Window w;
    EXPECT_EQ(w.Send(Key(c.sc, c.mod, c.sym)), c.request) << SDL_GetScancodeName(c.sc) << " " << c.sym;
  }
}

TEST(WindowInput, TheLayoutSwitchIsKnownForTheTitle) {
  Window w;
  EXPECT_FALSE(w.input.Russian());
  w.Send(Key(SDL_SCANCODE_RSHIFT, KMOD_RCTRL | KMOD_RSHIFT));
  EXPECT_TRUE(w.input.Russian());
  w.Send(Key(SDL_SCANCODE_L));
  w.Send(Text("l"));
  EXPECT_EQ(w.Keys(), std::vector<uint8_t>{0xA4});  // д
  w.Send(Key(SDL_SCANCODE_LCTRL, KMOD_LCTRL | KMOD_LSHIFT));
  EXPECT_FALSE(w.input.Russian());
}

}  // namespace
