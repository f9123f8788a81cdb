/*
 * Turns mouse and touch events into one pointer state in picture pixels, which the program polls.
 * The event handlers place the pointer through SetFromClient and change buttons through Button;
 * both mark news in moved_. Read hands out that state and then lets the button latch move on. A
 * touch drives the same state as a left button, with touchId_ tying its start, moves and end to
 * one finger.
 */
#include "kit/platforms/web/web_pointer.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

// clang-format off
EM_JS(void, kit_web_canvas_rect, (double* out), {
  const r = KitPage.canvasRect();
  HEAPF64[out >> 3] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

namespace kit {

namespace {

// The browser numbers middle before right, but the bits have right as 2 and middle as 4, so
// shifting 1 by the number would swap them.
unsigned ButtonBit(unsigned short button) {
  switch (button) {
    case 0: return 1;  // left
    case 1: return 4;  // middle
    case 2: return 2;  // right
    default: return 0;
  }
}

// A touch is the left button at the finger: the first finger down is followed until it lifts.
const EmscriptenTouchPoint* Finger(const EmscriptenTouchEvent& e, long id) {
  for (int i = 0; i < e.numTouches; ++i) {
    if (e.touches[i].isChanged != 0 && (id < 0 || e.touches[i].identifier == id)) return &e.touches[i];
  }
  return nullptr;
}

}  // namespace

void WebPointer::SetFromClient(double cx, double cy) {
  std::array<double, 4> r{};
  kit_web_canvas_rect(r.data());
  // A canvas without a size gives no scale to divide by: the old position stays.
  if (r[2] <= 0 || r[3] <= 0) return;
  // On a canvas 1280 wide with its left edge at 100, cx 740 gives 640 * 640 / 1280 = 320.
  const int x = static_cast<int>((cx - r[0]) * kScreenWidth / r[2]);
  const int y = static_cast<int>((cy - r[1]) * kScreenHeight / r[3]);
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
  moved_ = true;
}

void WebPointer::Button(unsigned bit, bool down) {
  if (down) {
    buttons_.Press(bit);
  } else {
    buttons_.Release(bit);
  }
  pointer_.buttons = buttons_.Buttons();
  moved_ = true;
}

bool WebPointer::MouseDown(const EmscriptenMouseEvent& e) {
  SetFromClient(static_cast<double>(e.clientX), static_cast<double>(e.clientY));
  Button(ButtonBit(e.button), true);
  return true;
}

bool WebPointer::MouseUp(const EmscriptenMouseEvent& e) {
  const unsigned bit = ButtonBit(e.button);
  // A button without a bit gives 0 and ends here too.
  if ((pointer_.buttons & bit) == 0) return false;  // pressed outside the picture
  SetFromClient(static_cast<double>(e.clientX), static_cast<double>(e.clientY));
  Button(bit, false);
  return true;
}

bool WebPointer::MouseMove(const EmscriptenMouseEvent& e) {
  SetFromClient(static_cast<double>(e.clientX), static_cast<double>(e.clientY));
  return true;
}

bool WebPointer::TouchStart(const EmscriptenTouchEvent& e) {
  if (touchId_ >= 0) return false;
  const EmscriptenTouchPoint* t = Finger(e, -1);
  if (t == nullptr) return false;
  touchId_ = t->identifier;
  SetFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
  Button(1, true);
  return true;
}

bool WebPointer::TouchMove(const EmscriptenTouchEvent& e) {
  if (touchId_ < 0) return false;
  const EmscriptenTouchPoint* t = Finger(e, touchId_);
  if (t == nullptr) return false;
  SetFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
  return true;
}

bool WebPointer::TouchEnd(const EmscriptenTouchEvent& e, bool cancelled) {
  if (touchId_ < 0) return false;
  const EmscriptenTouchPoint* t = Finger(e, touchId_);
  if (t == nullptr) return false;
  // A cancelled touch lets the button go at the last known position.
  if (!cancelled) SetFromClient(static_cast<double>(t->clientX), static_cast<double>(t->clientY));
  touchId_ = -1;
  Button(1, false);
  return true;
}

PointerState WebPointer::Read() {
  // Copied before the latch moves on: after a quick click this reading has the button down, and
  // the changed buttons leave moved_ true for the release.
  const PointerState seen = pointer_;
  buttons_.Read();
  pointer_.buttons = buttons_.Buttons();
  moved_ = pointer_.buttons != seen.buttons;
  return seen;
}

// Leaves moved_ alone, so the program's own move is not news to it.
void WebPointer::Warp(int x, int y) {
  pointer_.x = std::clamp(x, 0, kScreenWidth - 1);
  pointer_.y = std::clamp(y, 0, kScreenHeight - 1);
}

}  // namespace kit
