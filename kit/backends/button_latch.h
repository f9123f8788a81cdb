#pragma once
// The pointer's buttons as the program's readings see them. A press no reading has seen yet holds
// its button down until one has, so that a press and a release between two readings are one
// click: the next reading sees the button down, the one after sees it up. Shared by the backends
// whose events arrive as separate presses and releases (the page, the headless runner).

namespace kit {

class ButtonLatch {
 public:
  // What the next reading sees.
  unsigned Buttons() const { return buttons_; }

  void Press(unsigned bits) {
    buttons_ |= bits;
    unseen_ |= bits;
    releaseLater_ &= ~bits;
  }
  void Release(unsigned bits) {
    releaseLater_ |= bits & unseen_;
    buttons_ &= ~(bits & ~unseen_);
  }
  // The buttons become bits: what went down is pressed, what came up released.
  void Set(unsigned bits) {
    const unsigned released = buttons_ & ~bits;
    Press(bits & ~buttons_);
    Release(released);
  }
  // One reading: gives what it sees; a release held back for it takes effect after it.
  unsigned Read() {
    const unsigned seen = buttons_;
    buttons_ &= ~releaseLater_;
    unseen_ = 0;
    releaseLater_ = 0;
    return seen;
  }

 private:
  unsigned buttons_ = 0;
  unsigned unseen_ = 0;        // pressed since the last reading
  unsigned releaseLater_ = 0;  // released before any reading saw them down
};

}  // namespace kit
