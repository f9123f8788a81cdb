#pragma once
// A seeded stream of hostile input for any program on the headless backend, with a check of the
// program's invariants after every event. A program that ends is started again with the rest of
// the stream, so one stream covers many runs.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"

namespace soak {

// Thrown by a check; ends the soak with the message and the events that led there.
struct Violation {
  std::string message;
};

inline void Require(bool holds, const std::string& what) {
  if (!holds) throw Violation{what};
}

struct Report {
  long events = 0;  // events given
  int starts = 0;   // times the program was started
  int closes = 0;   // window closes among the events
  int ownEnds = 0;  // ends the program made itself (exit buttons, Esc)
  uint64_t virtualMs = 0;
  std::string failure;  // empty when every check held
};

// The moment of a check: settled (the program waits for input with nothing left to take, so its
// screen and state agree) or during a delay or an animation, where only state ranges can hold.
enum class Moment { Settled, During };

class Feeder final : public kit::InputFeeder {
 public:
  Feeder(uint32_t seed, long events, std::function<void(Moment)> check)
      : random_(seed), left_(events), check_(std::move(check)) {}

  void OnSettled(kit::HeadlessBackend& backend) override {
    check_(Moment::Settled);
    Next(backend);
  }
  uint64_t NextDue() const override { return due_; }
  void OnDue(kit::HeadlessBackend& backend) override {
    due_ = kNever;
    check_(Moment::During);
    Next(backend);  // typed, moved or clicked while the program is busy
  }

  long Left() const { return left_; }
  int Closes() const { return closes_; }
  // The last events, oldest first, for a failure message.
  std::string Recent() const {
    std::string out;
    for (const std::string& e : recent_) out += "  " + e + "\n";
    return out;
  }

  struct Finished {};

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  void Log(const std::string& event, const kit::HeadlessBackend& backend) {
    recent_.push_back("#" + std::to_string(given_) + " at " + std::to_string(backend.Now()) + " ms: " + event);
    if (recent_.size() > 24) recent_.pop_front();
  }

  void Key(kit::HeadlessBackend& backend) {
    static constexpr uint8_t kScans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68,
                                         71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
    if (Uniform(0, 2) == 0) {
      const uint8_t scan = Uniform(0, 9) == 0 ? static_cast<uint8_t>(Uniform(0, 255))
                                              : kScans[Uniform(0, static_cast<int>(std::size(kScans)) - 1)];
      backend.PressKey(0);
      backend.PressKey(scan);
      Log("extended key " + std::to_string(scan), backend);
    } else {
      const auto code = static_cast<uint8_t>(Uniform(0, 255));
      backend.PressKey(code);
      Log("key " + std::to_string(code), backend);
    }
  }

  void Next(kit::HeadlessBackend& backend) {
    if (left_ <= 0) throw Finished{};
    --left_;
    ++given_;
    const int kind = Uniform(0, 999);
    if (kind < 420) {
      Key(backend);
    } else if (kind < 480) {
      // A burst, as typed during an animation.
      const int n = Uniform(2, 8);
      for (int i = 0; i < n; ++i) Key(backend);
    } else if (kind < 700) {
      // Across the screen and beyond its edges.
      const int x = Uniform(0, 4) == 0 ? Uniform(-200, 840) : Uniform(0, kit::kScreenWidth - 1);
      const int y = Uniform(0, 4) == 0 ? Uniform(-200, 680) : Uniform(0, kit::kScreenHeight - 1);
      backend.MovePointer(x, y);
      Log("pointer " + std::to_string(x) + "," + std::to_string(y), backend);
    } else if (kind < 850) {
      // Held until a later event lets go; now and then more than one button.
      const unsigned buttons = Uniform(0, 3) == 0 ? static_cast<unsigned>(Uniform(0, 7)) : (Uniform(0, 1) ? 1u : 0u);
      backend.SetButtons(buttons);
      Log("buttons " + std::to_string(buttons), backend);
    } else if (kind < 999) {
      const int ms = Uniform(0, 3) == 0 ? Uniform(200, 3000) : Uniform(1, 120);
      due_ = backend.Now() + static_cast<uint64_t>(ms);
      Log("wait " + std::to_string(ms), backend);
      return;
    } else {
      ++closes_;
      Log("window closed", backend);
      throw kit::ProgramExit{0};
    }
    // A third of the time the next event comes after a short while whatever the program does,
    // so that it lands in the delay or the animation this one may start.
    if (Uniform(0, 2) == 0) due_ = backend.Now() + static_cast<uint64_t>(Uniform(1, 400));
  }

  std::mt19937 random_;
  long left_;
  long given_ = 0;
  int closes_ = 0;
  uint64_t due_ = kNever;
  std::function<void(Moment)> check_;
  std::deque<std::string> recent_;
};

// Drives fresh State objects (each with Run()) through events; check sees the running object.
template <class State>
Report Run(uint32_t seed, long events, const std::function<void(const State&, Moment)>& check,
           kit::HeadlessOptions options = {}) {
  Report report;
  std::unique_ptr<State> state;
  Feeder feeder(seed, events, [&](Moment m) {
    Require(kit::SavedImage::LiveCount() <= 16, "more than 16 saved images alive");
    if (state) check(*state, m);
  });
  uint64_t clock = 0;
  try {
    while (feeder.Left() > 0) {
      kit::HeadlessBackend backend(options);
      backend.SetFeeder(&feeder);
      state = std::make_unique<State>();
      ++report.starts;
      const int closesBefore = feeder.Closes();
      int code = -1;
      try {
        code = kit::RunProgram(backend, [&] { state->Run(); });
      } catch (const Feeder::Finished&) {
        clock += backend.Now();
        break;
      }
      clock += backend.Now();
      if (feeder.Closes() == closesBefore) ++report.ownEnds;
      Require(code == 0, "the program ended with code " + std::to_string(code));
      state.reset();
      Require(kit::SavedImage::LiveCount() == 0,
              std::to_string(kit::SavedImage::LiveCount()) + " saved images alive after the program ended");
    }
    state.reset();
    Require(kit::SavedImage::LiveCount() == 0,
            std::to_string(kit::SavedImage::LiveCount()) + " saved images alive at the end");
  } catch (const Violation& v) {
    report.failure = v.message + " (seed " + std::to_string(seed) + ", start " + std::to_string(report.starts) +
                     "); last events:\n" + feeder.Recent();
  } catch (const kit::HeadlessStalled& s) {
    report.failure =
        "the program ran " + std::to_string(s.atMs) + " ms without waiting for input; last events:\n" + feeder.Recent();
  }
  state.reset();
  report.events = events - feeder.Left();
  report.closes = feeder.Closes();
  report.virtualMs = clock;
  return report;
}

}  // namespace soak
