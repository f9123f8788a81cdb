#pragma once
// A program at rest in a loop of polls while a session's wait runs (a menu that polls the pointer
// and the keyboard and redraws its selection each time) is the same at every pass of the loop: it
// finds no input, reads no clock, changes no pixel and none of the kit's state. Played as fast as
// the machine can, twelve hours of such a loop take a quarter of a minute; IdleSkip, in front of the headless
// backend, moves the clock over whole passes of it instead, to just before the wait ends, so that
// the program goes on at the same point of its pass as it would have. What the kit cannot see is
// the program's own memory: a loop that counted its passes without a clock would be told apart,
// and none of the programs has one (the table of idle sessions in the tests plays each waiting
// screen both ways).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/backends/forwarding_backend.h"
#include "kit/backends/headless_backend.h"
#include "kit/state/kit_state.h"

namespace kit::session {

class IdleSkip final : public ForwardingBackend {
 public:
  // Passes of a loop seen alike before the clock skips the rest, and the longest loop, in polls.
  static constexpr uint64_t kAlikePolls = 64;
  static constexpr size_t kLongestLoop = 16;

  explicit IdleSkip(HeadlessBackend& headless) : ForwardingBackend(headless), headless_(headless) {}

  // Off, every poll is played (a test compares the two).
  void SetSkipping(bool on) { skipping_ = on; }
  // The program's time skipped so far.
  uint64_t Skipped() const { return skipped_; }
  // The clock skips to no later than just before ms, where a backend in front stops the play.
  void SetBound(uint64_t ms) { bound_ = ms; }
  // For a call a backend in front answers itself, out of the headless backend's sight.
  void Apart() { seen_ = 0; }

  void Poll(PollKind kind) override;

  // A pass may read the pointer and the keys, show or hide the pointer and draw pixels over with
  // their own colours; everything else the program asks or does tells the passes apart.
  bool OpenScreen(std::string& reason) override;
  void Present(const Framebuffer& frame) override;
  uint64_t Millis() override;
  TimeOfDay Clock() override;
  void Sleep(uint32_t ms) override;
  void WaitForKey() override;
  void WarpPointer(int x, int y) override;
  void Tone(unsigned hz) override;
  void WriteConsole(std::string_view text, bool error) override;
  std::string ReadConsoleLine() override;
  uint32_t RandomSeed() override;
  void Report(const Verdict& verdict) override;
  void ShowTask(int number) override;

 private:
  // The kit's state at a poll, as a pass leaves it.
  struct Seen {
    PollKind kind = PollKind::Keyboard;
    uint32_t changes = 0;
    GraphicsState graphics;
    MouseState mouse;
    uint32_t randSeed = 0;
    GlyphVariant glyphVariant = GlyphVariant::Standard;
    bool pointerVisible = false;
    bool operator==(const Seen&) const = default;
  };

  HeadlessBackend& headless_;
  bool skipping_ = true;
  uint64_t bound_ = InputFeeder::kNever;
  std::array<Seen, kLongestLoop + 1> last_{};  // the last polls seen, by their count
  uint64_t seen_ = 0;                          // polls seen since the passes were last told apart
  size_t loop_ = 0;                            // the loop's length in polls, 0 while none is seen
  uint64_t alike_ = 0;                         // polls in a row that repeat the one a loop before
  uint64_t skipped_ = 0;
};

}  // namespace kit::session
