#include "kit/backends/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include <emscripten/html5.h>

#include "kit/backends/button_latch.h"
#include "kit/backends/platform.h"
#include "kit/backends/web_session.h"
#include "kit/input/keymap.h"

// The page side lives in web/page.js as the object KitPage; these are the calls into it, in
// JavaScript, which the C++ formatter must leave as written.
// clang-format off
EM_JS(int, kit_web_has_canvas, (), { return KitPage.hasCanvas() ? 1 : 0; });
EM_JS(void, kit_web_present, (const unsigned char* rgba, int x, int y, int w, int h), {
  KitPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), x, y, w, h);
});
EM_JS(void, kit_web_canvas_rect, (double* out), {
  const r = KitPage.canvasRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});
EM_JS(int, kit_web_caps_lock, (), { return KitPage.capsLock ? 1 : 0; });
EM_JS(void, kit_web_pointer_visible, (int visible), { KitPage.setPointerVisible(visible !== 0); });
EM_JS(void, kit_web_tone, (unsigned hz), { KitPage.tone(hz); });
EM_JS(void, kit_web_console, (const char* text, int error), { KitPage.console(UTF8ToString(text), error !== 0); });
EM_JS(void, kit_web_ended, (int code), { KitPage.ended(code); });
EM_JS(void, kit_web_layout, (int russian), { KitPage.setLayout(russian !== 0); });
EM_JS(int, kit_web_hidden, (), { return KitPage.hidden() ? 1 : 0; });
EM_JS(void, kit_web_wake, (), {
  if (KitPage.wake) KitPage.wake();
});
// The page may fix the seed (?seed=N) so that a run can be repeated.
EM_JS(double, kit_web_random, (), {
  if (KitPage.seed !== null) return KitPage.seed;
  return (Math.floor(Math.random() * 4294967296) ^ (Date.now() & 0x7fffffff)) >>> 0;
});
EM_JS(void, kit_web_local_time, (int* out), {
  const d = new Date();
  HEAP32[out >> 2] = d.getHours();
  HEAP32[(out >> 2) + 1] = d.getMinutes();
  HEAP32[(out >> 2) + 2] = d.getSeconds();
  HEAP32[(out >> 2) + 3] = Math.floor(d.getMilliseconds() / 10);
});
// Waits until ms have passed (none: for ever) or input arrived, whichever is first. The page
// keeps what the program waits for (0 a key, 1 a poll's news, 2 the clock) for whoever watches.
EM_ASYNC_JS(void, kit_web_wait_input, (int ms, int kind), {
  KitPage.waitKind = ["key", "poll", "clock"][kind];
  KitPage.waits++;
  await new Promise(function(resolve) {
    let timer = 0;
    const finish = function() {
      if (KitPage.wake !== finish) return;
      KitPage.wake = null;
      if (timer) clearTimeout(timer);
      resolve();
    };
    KitPage.wake = finish;
    if (ms >= 0) timer = setTimeout(finish, ms);
  });
});
// clang-format on

namespace kit {

namespace {

// A poll with nothing to do waits this long, or less when input comes (input wakes it at once).
// Soon after the last input or picture, and whenever the program asks the clock, it waits little,
// so that a loop that times itself keeps its pace; later longer, so that a page sitting in a menu
// costs next to nothing (every wake of a page costs the browser far more than the poll itself).
constexpr int kIdleWaitMs = 4;
constexpr int kRestingWaitMs = 100;
constexpr double kRestingAfterMs = 500;
// A hidden page shows nothing and gets no input; the browser itself wakes it about once a second.
constexpr int kHiddenWaitMs = 1000;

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

struct WebBackend::Impl {
  std::string canvas;
  bool open = false;
  std::vector<uint32_t> rgba = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  std::vector<uint8_t> shown = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);  // indices on the page
  bool shownOnce = false;

  KeyTranslator translator;
  KeyModifiers mods;
  std::vector<uint8_t> pendingKeys;

  PointerState pointer;
  bool pointerMoved = false;
  ButtonLatch buttons;  // a quick click between two polls is not lost
  bool pointerVisible = false;
  long touchId = -1;  // the finger that is the left button, -1 for none
  bool russianShown = false;

  double start = emscripten_get_now();
  double lastActivity = start;  // the last input or picture
  bool sleptSincePoll = false;  // a Delay gave the browser its turn since the last poll

  void SetPointerFromClient(double cx, double cy) {
    std::array<double, 4> r{};
    kit_web_canvas_rect(r.data());
    if (r[2] <= 0 || r[3] <= 0) return;
    const int x = static_cast<int>((cx - r[0]) * kScreenWidth / r[2]);
    const int y = static_cast<int>((cy - r[1]) * kScreenHeight / r[3]);
    pointer.x = std::clamp(x, 0, kScreenWidth - 1);
    pointer.y = std::clamp(y, 0, kScreenHeight - 1);
    pointerMoved = true;
    lastActivity = emscripten_get_now();
  }

  void SetModifier(uint16_t usage, bool down) {
    switch (usage) {
      case hid::LeftCtrl: mods.leftCtrl = down; break;
      case hid::RightCtrl: mods.rightCtrl = down; break;
      case hid::LeftShift: mods.leftShift = down; break;
      case hid::RightShift: mods.rightShift = down; break;
      default: break;
    }
  }

  // True when the key was the programs' to take, so the browser must not act on it too.
  bool KeyDown(const EmscriptenKeyboardEvent& e) {
    const uint16_t usage = UsageOf(e.code);
    mods.alt = e.altKey != 0;
    mods.capsLock = kit_web_caps_lock() != 0;
    // A keypad key is named as its grey key (ArrowUp, Home) with Num Lock off and is its digit with
    // it on: its name tells more surely than the lock's state, which a Mac keyboard does not have.
    mods.numLock = IsOneCharacter(e.key);
    std::vector<uint8_t> codes;
    if (usage != 0) translator.KeyDown(usage, mods, codes);
    SetModifier(usage, true);
    // Ctrl or Alt alone make browser shortcuts, not text; both together are AltGr on some systems.
    const bool shortcut = (e.ctrlKey != 0) != (e.altKey != 0) || e.metaKey != 0;
    if (!shortcut && IsOneCharacter(e.key)) translator.TextInput(e.key, codes);
    if (translator.Russian() != russianShown) {
      russianShown = translator.Russian();
      kit_web_layout(russianShown ? 1 : 0);
    }
    pendingKeys.insert(pendingKeys.end(), codes.begin(), codes.end());
    lastActivity = emscripten_get_now();
    if (!codes.empty()) kit_web_wake();
    return !codes.empty();
  }

  void Button(unsigned bit, bool down) {
    if (down) {
      buttons.Press(bit);
    } else {
      buttons.Release(bit);
    }
    pointer.buttons = buttons.Buttons();
    pointerMoved = true;
  }

  static unsigned ButtonBit(unsigned short button) {
    switch (button) {
      case 0: return 1;  // left
      case 1: return 4;  // middle
      case 2: return 2;  // right
      default: return 0;
    }
  }

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<Impl*>(user)->KeyDown(*e) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
    static_cast<Impl*>(user)->SetModifier(UsageOf(e->code), false);
    return EM_FALSE;
  }
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    // Keys released while the page had no focus are never reported.
    auto* self = static_cast<Impl*>(user);
    self->mods = KeyModifiers{};
    return EM_FALSE;
  }
  static EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->SetPointerFromClient(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    self->Button(ButtonBit(e->button), true);
    kit_web_wake();
    return EM_TRUE;
  }
  static EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    const unsigned bit = ButtonBit(e->button);
    if ((self->pointer.buttons & bit) == 0) return EM_FALSE;  // pressed outside the picture
    self->SetPointerFromClient(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    self->Button(bit, false);
    kit_web_wake();
    return EM_FALSE;
  }
  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->SetPointerFromClient(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
    kit_web_wake();
    return EM_FALSE;
  }

  // A touch is the left button at the finger: the first finger down is followed until it lifts,
  // and the page neither scrolls, zooms nor makes up mouse events from it.
  static const EmscriptenTouchPoint* Finger(const EmscriptenTouchEvent& e, long id) {
    for (int i = 0; i < e.numTouches; ++i) {
      if (e.touches[i].isChanged != 0 && (id < 0 || e.touches[i].identifier == id)) return &e.touches[i];
    }
    return nullptr;
  }
  static EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->touchId >= 0) return EM_TRUE;
    const EmscriptenTouchPoint* t = Finger(*e, -1);
    if (t == nullptr) return EM_TRUE;
    self->touchId = t->identifier;
    self->SetPointerFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
    self->Button(1, true);
    kit_web_wake();
    return EM_TRUE;
  }
  static EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->touchId < 0) return EM_TRUE;
    if (const EmscriptenTouchPoint* t = Finger(*e, self->touchId); t != nullptr) {
      self->SetPointerFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
      kit_web_wake();
    }
    return EM_TRUE;
  }
  static EM_BOOL OnTouchEnd(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->touchId < 0) return EM_TRUE;
    const EmscriptenTouchPoint* t = Finger(*e, self->touchId);
    if (t == nullptr) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
      self->SetPointerFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
    }
    self->touchId = -1;
    self->Button(1, false);
    kit_web_wake();
    return EM_TRUE;
  }

  void Listen(bool on) {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    void* user = on ? this : nullptr;
    emscripten_set_keydown_callback(win, user, EM_TRUE, on ? &Impl::OnKeyDown : nullptr);
    emscripten_set_keyup_callback(win, user, EM_TRUE, on ? &Impl::OnKeyUp : nullptr);
    emscripten_set_blur_callback(win, user, EM_TRUE, on ? &Impl::OnBlur : nullptr);
    emscripten_set_mousedown_callback(canvas.c_str(), user, EM_TRUE, on ? &Impl::OnMouseDown : nullptr);
    emscripten_set_mouseup_callback(win, user, EM_TRUE, on ? &Impl::OnMouseUp : nullptr);
    emscripten_set_mousemove_callback(win, user, EM_TRUE, on ? &Impl::OnMouseMove : nullptr);
    const char* c = canvas.c_str();
    emscripten_set_touchstart_callback(c, user, EM_TRUE, on ? &Impl::OnTouchStart : nullptr);
    emscripten_set_touchmove_callback(c, user, EM_TRUE, on ? &Impl::OnTouchMove : nullptr);
    emscripten_set_touchend_callback(c, user, EM_TRUE, on ? &Impl::OnTouchEnd : nullptr);
    emscripten_set_touchcancel_callback(c, user, EM_TRUE, on ? &Impl::OnTouchEnd : nullptr);
  }
};

WebBackend::WebBackend(std::string canvasSelector) : impl_(std::make_unique<Impl>()) {
  impl_->canvas = std::move(canvasSelector);
  kit_web_pointer_visible(0);  // the driver starts with the pointer hidden
}

WebBackend::~WebBackend() {
  if (impl_->open) impl_->Listen(false);
  kit_web_tone(0);
}

bool WebBackend::OpenScreen(std::string& reason) {
  Impl& s = *impl_;
  if (s.open) return true;
  if (kit_web_has_canvas() == 0) {
    reason = "no canvas on the page";
    return false;
  }
  s.Listen(true);
  s.open = true;
  return true;
}

void WebBackend::TakePending() {
  Impl& s = *impl_;
  keys_.insert(keys_.end(), s.pendingKeys.begin(), s.pendingKeys.end());
  s.pendingKeys.clear();
}

void WebBackend::Present(const Framebuffer& frame) {
  Impl& s = *impl_;
  if (!s.open) return;
  // Canvas pixels are bytes R, G, B, A in memory order: little-endian 0xAABBGGRR.
  std::array<uint32_t, 16> lut{};
  for (size_t i = 0; i < lut.size(); ++i) {
    const uint32_t rgb = kPalette[i];
    lut[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  // Only the rectangle that changed goes to the canvas: a blinking prompt then costs the browser
  // a few rows, not the whole picture. Programs in a menu redraw the same pixels on every pass, so
  // unchanged rows are skipped whole.
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const size_t row = static_cast<size_t>(y * kScreenWidth);
    const uint8_t* now = frame.pixels.data() + row;
    uint8_t* before = s.shown.data() + row;
    if (s.shownOnce && std::memcmp(now, before, kScreenWidth) == 0) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t index = now[x] & 15;
      if (index == before[x] && s.shownOnce) continue;
      before[x] = index;
      s.rgba[row + static_cast<size_t>(x)] = lut[index];
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y);
    }
  }
  s.shownOnce = true;
  if (x2 < 0) return;
  kit_web_present(reinterpret_cast<const unsigned char*>(s.rgba.data()), x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  s.lastActivity = emscripten_get_now();
}

uint64_t WebBackend::Millis() { return static_cast<uint64_t>(emscripten_get_now() - impl_->start); }

TimeOfDay WebBackend::Clock() {
  std::array<int, 4> t{};
  kit_web_local_time(t.data());
  return TimeOfDay{static_cast<uint16_t>(t[0]), static_cast<uint16_t>(t[1]), static_cast<uint16_t>(t[2]),
                   static_cast<uint16_t>(t[3])};
}

void WebBackend::Sleep(uint32_t ms) {
  emscripten_sleep(ms);
  impl_->sleptSincePoll = true;
  TakePending();
}

void WebBackend::Poll(PollKind kind) {
  Impl& s = *impl_;
  TakePending();
  // Only news for this kind of poll cuts the idle wait short of its turn.
  const bool news = kind == PollKind::Pointer ? s.pointerMoved : !keys_.empty();
  // A poll right after a delay has just given the browser its turn; waiting again would stretch the
  // program's own timing (a prompt that blinks every 50 ms).
  const bool justSlept = std::exchange(s.sleptSincePoll, false);
  if (!news && !justSlept) {
    const bool resting = kind != PollKind::Clock && emscripten_get_now() - s.lastActivity > kRestingAfterMs;
    int wait = resting ? kRestingWaitMs : kIdleWaitMs;
    if (kit_web_hidden() != 0) wait = kHiddenWaitMs;  // showing it again wakes the poll at once
    kit_web_wait_input(wait, kind == PollKind::Clock ? 2 : 1);
    TakePending();
  }
}

void WebBackend::WaitForKey() {
  TakePending();
  while (keys_.empty()) {
    kit_web_wait_input(-1, 0);
    TakePending();
  }
}

bool WebBackend::HasMouse() { return true; }

PointerState WebBackend::ReadPointer() {
  Impl& s = *impl_;
  const PointerState seen = s.pointer;
  s.buttons.Read();
  s.pointer.buttons = s.buttons.Buttons();
  // A release still to come is news for the next poll.
  s.pointerMoved = s.pointer.buttons != seen.buttons;
  return seen;
}

void WebBackend::WarpPointer(int x, int y) {
  // A page cannot move the system's pointer; the driver reports this place until the next move.
  impl_->pointer.x = std::clamp(x, 0, kScreenWidth - 1);
  impl_->pointer.y = std::clamp(y, 0, kScreenHeight - 1);
}

void WebBackend::SetPointerVisible(bool visible) {
  Impl& s = *impl_;
  if (s.pointerVisible == visible) return;
  s.pointerVisible = visible;
  kit_web_pointer_visible(visible ? 1 : 0);
}

void WebBackend::Tone(unsigned hz) { kit_web_tone(hz); }

void WebBackend::WriteConsole(std::string_view text, bool error) {
  const std::string copy(text);
  kit_web_console(copy.c_str(), error ? 1 : 0);
}

// A page has no console to type into; the one program that asks does so only to pause.
std::string WebBackend::ReadConsoleLine() { return {}; }

uint32_t WebBackend::RandomSeed() { return static_cast<uint32_t>(static_cast<int64_t>(kit_web_random())); }

int RunWebProgram(const std::function<void()>& body) {
  int code = 1;
  {
    WebBackend backend("#screen");
    try {
      code = RunSessionForPage(backend, body);
    } catch (const std::exception& e) {
      // The page is all the user sees: say there what went wrong.
      backend.WriteConsole(std::string("Внутренняя ошибка: ") + e.what() + "\n", true);
    }
  }
  kit_web_ended(code);
  return code;
}

}  // namespace kit
