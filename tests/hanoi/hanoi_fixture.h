#pragma once
// Runs hanoi on a script with its state kept for the test, and draws reference pictures.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"
#include "programs/hanoi/game.h"
#include "tests/support/screen_test.h"

namespace hanoi_test {

struct Played {
  hanoi::Hanoi game;
  screen_test::ScriptRun run;
};

inline Played Play(std::string_view script, kit::HeadlessOptions options = {}) {
  Played p;
  p.run = screen_test::RunScript([&p] { p.game.Run(); }, script, options);
  return p;
}

// Moves as a script: each pair of digits typed at once, then the move's end awaited.
inline std::string Moves(const std::vector<int>& moves) {
  std::string s;
  for (int m : moves) s += "key " + std::to_string(m / 10) + " " + std::to_string(m % 10) + "\n";
  return s;
}

// Drawing code run as a tiny program on the headless backend; the screen it leaves.
inline kit::Framebuffer Draw(const std::function<void()>& body) {
  kit::HeadlessBackend backend;
  kit::Framebuffer out;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    body();
    out = kit::Screen();
  });
  return out;
}

// A text as the main screen draws it: 16-pixel characters, centred on (x, y).
inline kit::Framebuffer CentredText(int x, int y, int size, int colour, const char* text) {
  return Draw([=] {
    kit::SetTextStyle(0, 0, size);
    kit::SetTextJustify(kit::CenterText, kit::CenterText);
    kit::SetColor(colour);
    kit::OutTextXY(x, y, text);
  });
}

// Only the pixels of colour in the rectangle, as in reference (others count as background).
inline int ColourMismatches(const kit::Framebuffer& shot, const kit::Framebuffer& reference, int colour, int x1, int y1,
                            int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      n += (shot.At(x, y) == colour) != (reference.At(x, y) == colour) ? 1 : 0;
    }
  }
  return n;
}

// The counter box's digits (blue, centred on (480, 408)) read as text: up to three in 16-pixel
// characters, four and five in 8-pixel ones.
inline bool CounterShows(const kit::Framebuffer& shot, const std::string& text) {
  const int size = text.size() > 3 ? 1 : 2;
  return ColourMismatches(shot, CentredText(480, 408, size, 1, text.c_str()), 1, 454, 391, 506, 422) == 0;
}

// Runs the game on steps of keys, each given once the game waits for input, and takes pictures at
// given times after each step's keys, whatever the game is doing then (inside an animation too).
struct TimedStep {
  std::vector<uint8_t> keys;
  std::vector<uint64_t> shotsAfterMs;
};

class TimedFeeder final : public kit::InputFeeder {
 public:
  struct Done {};
  explicit TimedFeeder(std::vector<TimedStep> steps) : steps_(std::move(steps)) {}
  void OnSettled(kit::HeadlessBackend& backend) override {
    if (next_ >= steps_.size()) throw Done{};
    const TimedStep& step = steps_[next_++];
    for (uint8_t k : step.keys) backend.PressKey(k);
    for (uint64_t ms : step.shotsAfterMs) due_.push_back(backend.Now() + ms);
    std::sort(due_.begin(), due_.end());
  }
  uint64_t NextDue() const override { return due_.empty() ? kNever : due_.front(); }
  void OnDue(kit::HeadlessBackend& backend) override {
    shots.push_back(kit::Screen());
    pointerShown.push_back(backend.PointerVisible());
    due_.erase(due_.begin());
  }
  std::vector<kit::Framebuffer> shots;
  std::vector<bool> pointerShown;  // at each picture

 private:
  std::vector<TimedStep> steps_;
  std::vector<uint64_t> due_;
  size_t next_ = 0;
};

struct TimedRun {
  hanoi::Hanoi game;
  std::vector<kit::Framebuffer> shots;
  std::vector<bool> pointerShown;
  std::vector<kit::ToneEvent> tones;
  bool pointerShownAtEnd = false;
  kit::PointerState pointerAtEnd;
};

inline std::unique_ptr<TimedRun> RunTimed(std::vector<TimedStep> steps) {
  auto out = std::make_unique<TimedRun>();
  kit::HeadlessBackend backend;
  TimedFeeder feeder(std::move(steps));
  backend.SetFeeder(&feeder);
  try {
    kit::RunProgram(backend, [&] { out->game.Run(); });
  } catch (const TimedFeeder::Done&) {
  }
  out->shots = feeder.shots;
  out->pointerShown = feeder.pointerShown;
  out->pointerShownAtEnd = backend.PointerVisible();
  out->pointerAtEnd = backend.Pointer();
  out->tones = backend.Tones();
  return out;
}

// The optimal solution of n discs from peg a to peg b.
inline void Solve(int n, int a, int b, std::vector<int>& out) {
  if (n == 0) return;
  const int c = 6 - a - b;
  Solve(n - 1, a, c, out);
  out.push_back(10 * a + b);
  Solve(n - 1, c, b, out);
}

}  // namespace hanoi_test
