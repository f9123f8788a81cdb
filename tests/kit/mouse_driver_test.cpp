#include "kit/input/mouse_driver.h"

#include <functional>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"

namespace {

using kit::HeadlessBackend;

// Runs body as a program on a headless backend (with or without a mouse) that it can drive.
void RunWith(bool mouse, const std::function<void(HeadlessBackend&)>& body) {
  HeadlessBackend backend(kit::HeadlessOptions{.mouse = mouse});
  // Checking the status here makes a program that ends with an error fail the test, whatever its
  // body found.
  EXPECT_EQ(kit::RunProgram(backend, [&] { body(backend); }), 0);
}

TEST(MouseDriver, PresenceIsDecidedBeforeTheProgramStarts) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse);
    RunWith(mouse, [&](HeadlessBackend&) {
      EXPECT_EQ(kit::MousePresent(), mouse);
      const kit::MouseRegisters& r = kit::MouseRegs();
      // The OR is 0 only if every register is 0, so one comparison covers them all.
      EXPECT_EQ(r.ax | r.bx | r.cx | r.dx | r.bp | r.si | r.di | r.ds | r.es | r.flags, 0);
    });
  }
}

TEST(MouseDriver, ResetAnswersWithTwoButtonsHidesAndCentres) {
  RunWith(true, [](HeadlessBackend& backend) {
    backend.MovePointer(10, 10);
    kit::MouseShow();
    // Starts at a value the reset does not give, so the 2 below must have been written by the
    // call.
    uint16_t buttons = 7;
    EXPECT_TRUE(kit::MouseReset(buttons));
    EXPECT_EQ(buttons, 2);
    EXPECT_FALSE(backend.PointerVisible());
    // The middle of a 640 by 480 screen; the pointer was moved to 10, 10 first so that centring
    // shows.
    EXPECT_EQ(backend.Pointer().x, 320);
    EXPECT_EQ(backend.Pointer().y, 240);
  });
}

TEST(MouseDriver, ShowAndHideKeepTheDriversCount) {
  RunWith(true, [](HeadlessBackend& backend) {
    uint16_t buttons = 0;
    // Reset leaves the pointer hidden, which can be counted as -1, with 0 as visible and as the
    // upper limit. The first show gives 0 and further shows stay there, so one hide is enough to
    // reach -1.
    kit::MouseReset(buttons);
    kit::MouseShow();
    EXPECT_TRUE(backend.PointerVisible());
    // Extra shows never bank visibility: one hide hides again.
    kit::MouseShow();
    kit::MouseShow();
    kit::MouseHide();
    EXPECT_FALSE(backend.PointerVisible());
    kit::MouseShow();
    EXPECT_TRUE(backend.PointerVisible());
    // After three hides it takes three shows.
    kit::MouseHide();
    kit::MouseHide();
    kit::MouseHide();
    kit::MouseShow();
    kit::MouseShow();
    // Three hides took the count from 0 to -3 and two shows brought it back to -1, still hidden;
    // the third reaches 0.
    EXPECT_FALSE(backend.PointerVisible());
    kit::MouseShow();
    EXPECT_TRUE(backend.PointerVisible());
  });
}

TEST(MouseDriver, HeldButtonIsSeenOnEveryReadUntilReleased) {
  RunWith(true, [](HeadlessBackend& backend) {
    uint16_t x = 0, y = 0, buttons = 0;
    backend.MovePointer(100, 200);
    backend.SetButtons(1);
    // Reading must not use up the press: the button stays down until the backend changes it.
    for (int i = 0; i < 3; ++i) {
      kit::MouseRead(x, y, buttons);
      EXPECT_EQ(buttons, 1);
    }
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    // Bit 0 is the left button, bit 1 the right and bit 2 the middle, so these two read as 2 + 4 =
    // 6.
    backend.SetButtons(0b110);  // right and middle
    kit::MouseRead(x, y, buttons);
    EXPECT_EQ(buttons, 6);
    backend.SetButtons(0);
    kit::MouseRead(x, y, buttons);
    EXPECT_EQ(buttons, 0);
  });
}

TEST(MouseDriver, MoveToPlacesThePointerAndServicesSetOnlyTheirFields) {
  RunWith(true, [](HeadlessBackend& backend) {
    kit::MouseMoveTo(465, 140);
    EXPECT_EQ(backend.Pointer().x, 465);
    EXPECT_EQ(backend.Pointer().y, 140);
    uint16_t x = 0, y = 0, buttons = 9;
    kit::MouseRead(x, y, buttons);
    EXPECT_EQ(x, 465);
    EXPECT_EQ(y, 140);
    EXPECT_EQ(buttons, 0);
    kit::MouseShow();
    // Show puts its service number in ax and leaves cx and dx alone, so they still hold the
    // position from the read above.
    EXPECT_EQ(kit::MouseRegs().ax, 1);
    EXPECT_EQ(kit::MouseRegs().cx, 465);  // left as the last call set it
    EXPECT_EQ(kit::MouseRegs().dx, 140);
  });
}

TEST(MouseDriver, WithoutADriverNothingHappensAndNoButtonIsSeen) {
  RunWith(false, [](HeadlessBackend& backend) {
    uint16_t buttons = 2;
    EXPECT_FALSE(kit::MouseReset(buttons));
    EXPECT_EQ(buttons, 0);  // set even though the reset failed
    backend.SetButtons(1);
    kit::MouseShow();
    EXPECT_FALSE(backend.PointerVisible());
    // Compared with the position before the call, so the test does not depend on where the pointer
    // starts.
    const kit::PointerState before = backend.Pointer();
    kit::MouseMoveTo(465, 140);
    EXPECT_EQ(backend.Pointer().x, before.x);
    EXPECT_EQ(backend.Pointer().y, before.y);
    uint16_t x = 0, y = 0;
    // Set to 1 while the backend also holds a button down, so the 0 has to be written by the read
    // itself.
    buttons = 1;
    kit::MouseRead(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    const kit::MouseRegisters& r = kit::MouseRegs();
    EXPECT_EQ(r.ax | r.bx | r.cx | r.dx, 0);  // no service was issued
  });
}

}  // namespace
