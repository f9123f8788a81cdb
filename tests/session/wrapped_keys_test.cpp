// The program's key buffer is the innermost backend's, through every backend that stands in front
// of it: a call that throws there (the window closed, a fault) leaves the keys gathered so far,
// those a resumed session left first, in that one buffer, where the program and a recording find
// them.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kit/backends/forwarding_backend.h"
#include "kit/backends/headless_backend.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "kit/runtime/run_program.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/saved_session.h"
#include "kit/state/kit_state.h"

namespace {

struct Fault {};

// The live side: each call that lets time pass takes a key, then throws.
class Throwing final : public kit::ForwardingBackend {
 public:
  Throwing(kit::HeadlessBackend& inner, bool closed) : ForwardingBackend(inner), inner_(inner), closed_(closed) {}
  void Sleep(uint32_t) override { Fail(); }
  void Poll(kit::PollKind) override { Fail(); }
  void WaitForKey() override { Fail(); }

 private:
  void Fail() {
    inner_.PressKey('x');
    if (closed_) throw kit::ProgramExit{0};
    throw Fault{};
  }
  kit::HeadlessBackend& inner_;
  bool closed_;
};

TEST(WrappedKeys, ACallThatThrowsLeavesTheKeysInTheProgramsBuffer) {
  // The session types b and c during a delay; the program then only reads the pointer, so they are
  // still in its buffer at the handover, and the first live call throws.
  const auto program = [] {
    kit::ReadKey();
    kit::Delay(20);
    uint16_t x = 0, y = 0, buttons = 0;
    for (;;) kit::MouseRead(x, y, buttons);
  };
  for (const bool resumed : {false, true}) {
    for (const bool closed : {true, false}) {
      SCOPED_TRACE(std::string(resumed ? "resumed" : "live") + (closed ? ", closed" : ", a fault"));
      kit::HeadlessBackend window;
      Throwing live(window, closed);
      std::optional<kit::session::ResumingBackend> resuming;
      if (resumed) {
        kit::session::SavedSession session;
        kit::session::Refusal refusal;
        ASSERT_TRUE(kit::session::ReadSavedSession("# replay test --seed 1\nkey a\nwait 5\nkey b c\n", "test", session,
                                                   refusal))
            << refusal.Message();
        resuming.emplace(live, std::move(session));
      }
      kit::session::TextSink sink;
      std::optional<kit::session::RecordingBackend> recorder;
      if (resuming) {
        recorder.emplace(*resuming, "test", sink);
      } else {
        recorder.emplace(live, "test", sink);
      }
      bool faulted = false;
      try {
        EXPECT_EQ(kit::RunProgram(*recorder, program), 0);
      } catch (const Fault&) {
        faulted = true;
      }
      EXPECT_EQ(faulted, !closed);
      EXPECT_EQ(&recorder->Keys(), &window.Keys());
      const std::deque<uint8_t> expected = resumed ? std::deque<uint8_t>{'b', 'c', 'x'} : std::deque<uint8_t>{'x'};
      EXPECT_EQ(window.Keys(), expected);
      if (resuming) {
        EXPECT_EQ(resuming->KeysAtHandover(), 2u);
      }
    }
  }
}

}  // namespace
