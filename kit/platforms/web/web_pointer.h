#pragma once
// The page's pointer: the mouse over the canvas, or a finger on it as the left button, in picture
// pixels whatever the canvas's size on the page.
//
// Limitations: of several fingers on the canvas only the first is the left button; a page cannot
// move the system's pointer, so a warp holds only until the next move.

#include <emscripten/html5.h>

#include "kit/backends/backend.h"
#include "kit/backends/button_latch.h"

namespace kit {

class WebPointer {
 public:
  // Each gives true when the program has news to read.
  bool MouseDown(const EmscriptenMouseEvent& e);
  bool MouseUp(const EmscriptenMouseEvent& e);
  bool MouseMove(const EmscriptenMouseEvent& e);
  bool TouchStart(const EmscriptenTouchEvent& e);
  bool TouchMove(const EmscriptenTouchEvent& e);
  bool TouchEnd(const EmscriptenTouchEvent& e, bool cancelled);

  // One reading by the program; a release still to come stays news for the next poll.
  PointerState Read();
  void Warp(int x, int y);
  // Whether anything happened since the last reading.
  bool Moved() const { return moved_; }

 private:
  void SetFromClient(double cx, double cy);
  void Button(unsigned bit, bool down);

  PointerState pointer_;
  bool moved_ = false;
  ButtonLatch buttons_;  // a quick click between two polls is not lost
  long touchId_ = -1;    // the finger that is the left button, -1 for none
};

}  // namespace kit
