// The window's and the page's loop around the program's clock, on a fake real time and a fake
// driver whose waits end at the events a test lays out: how much real time a delay takes at each
// speed, a pause holding the program until it runs again, a step ending at the next drawing, how
// long an idle poll waits, and input ending a wait at once.
#include "kit/backends/clock_loop.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::ClockControl;
using kit::ClockShown;
using kit::PollKind;
using kit::ProgramClock;
using kit::Waiting;

// Real time moves only in its waits, or when a test says the program works.
class FakeDriver final : public kit::ClockDriver {
 public:
  struct Event {
    uint64_t at;
    std::function<void()> act;
  };
  struct Asked {
    uint64_t ms;
    Waiting why;
  };

  uint64_t now = 1000;
  std::vector<Event> events;  // what comes, in the order of at
  std::vector<Asked> waits;
  std::deque<uint8_t> keys;
  bool pointerNews = false;
  unsigned sounding = 0;
  unsigned soundingWhileHeld = 0;  // the loudest tone while the program was held in a pause
  std::vector<ClockShown> shown;

  uint64_t RealMs() override { return now; }

  void Wait(uint64_t ms, Waiting why) override {
    waits.push_back({ms, why});
    if (why == Waiting::kResume) soundingWhileHeld = std::max(soundingWhileHeld, sounding);
    if (waits.size() > 10000) throw std::runtime_error("the loop spins");
    const uint64_t until = ms == ProgramClock::kForever ? ms : now + ms;
    if (events.empty() || events.front().at > until) {
      if (ms == ProgramClock::kForever) throw std::runtime_error("the loop waits for ever");
      now = until;
      return;
    }
    // The first event ends the wait; whatever has come by then is taken with it.
    now = std::max(now, events.front().at);
    while (!events.empty() && events.front().at <= now) {
      const Event e = std::move(events.front());
      events.erase(events.begin());
      e.act();
    }
  }

  bool News(PollKind kind) override { return !keys.empty() || (kind == PollKind::Pointer && pointerNews); }
  void ShowClock(const ProgramClock&, ClockShown why) override { shown.push_back(why); }
  void Sound(unsigned hz) override { sounding = hz; }
};

class ClockLoopTest : public testing::Test {
 protected:
  // Something comes after ms of real time from now.
  void After(uint64_t ms, std::function<void()> act) {
    const uint64_t at = driver_.now + ms;
    const auto place = std::find_if(driver_.events.begin(), driver_.events.end(),
                                    [at](const FakeDriver::Event& e) { return e.at > at; });
    driver_.events.insert(place, {at, std::move(act)});
  }
  void KeyAfter(uint64_t ms) {
    After(ms, [this] {
      driver_.keys.push_back('a');
      loop_.Active();
    });
  }
  void ControlAfter(uint64_t ms, ClockControl control, uint32_t changes = 0) {
    After(ms, [this, control, changes] { loop_.Control(control, changes); });
  }
  // The real time a call takes.
  uint64_t RealTaken(const std::function<void()>& call) {
    const uint64_t start = driver_.now;
    call();
    return driver_.now - start;
  }
  FakeDriver driver_;
  kit::ClockLoop loop_{driver_, kit::IdleWaits{.shortMs = 10, .restingMs = 50, .backToBackMs = 2}, 0};
};

// At each speed a delay of 100 ms takes its share of real time exactly, and 10 ms of the program's
// own work before the next one are slowed too (made up at that call), but not sped up.
TEST_F(ClockLoopTest, ADelayAndTheWorkBeforeItTakeTheirShareOfRealTime) {
  struct Row {
    const char* speed;
    unsigned quarters;
    std::vector<ClockControl> controls;
    uint64_t delayReal, afterWorkReal, afterWorkProgram;
  };
  const Row rows[] = {
      {"×¼", 1, {ClockControl::kSlower, ClockControl::kSlower}, 400, 30 + 400, 10 + 100},
      {"×½", 2, {ClockControl::kSlower}, 200, 10 + 200, 10 + 100},
      {"×1", 4, {}, 100, 100, 10 + 100},
      {"×2", 8, {ClockControl::kFaster}, 50, 50, 20 + 100},
  };
  for (const Row& row : rows) {
    FakeDriver driver;
    kit::ClockLoop loop(driver, {.shortMs = 10, .restingMs = 50}, 0);
    for (const ClockControl c : row.controls) loop.Control(c, 0);
    EXPECT_EQ(loop.Clock().Quarters(), row.quarters) << row.speed;
    uint64_t start = driver.now;
    loop.Sleep(100);
    EXPECT_EQ(driver.now - start, row.delayReal) << row.speed;
    EXPECT_EQ(loop.Millis(), 100u) << row.speed;
    driver.now += 10;  // the program works
    start = driver.now;
    loop.Sleep(100);
    EXPECT_EQ(driver.now - start, row.afterWorkReal) << row.speed;
    EXPECT_EQ(loop.Millis(), 100 + row.afterWorkProgram) << row.speed;
    EXPECT_LE(driver.waits.size(), 3u) << row.speed << ": each wait as long as it may be";
  }
  // A delay of none still gives the driver its turn (a page's browser), and takes no time.
  loop_.Sleep(0);
  ASSERT_EQ(driver_.waits.size(), 1u);
  EXPECT_EQ(driver_.waits[0].ms, 0u);
  EXPECT_EQ(loop_.Millis(), 0u);
}

// A pause holds the program at the start of a delay, or in its middle, until the clock runs again:
// its time stands and its tone is silent meanwhile, and a key typed then waits in the buffer. A new
// start runs at the normal speed.
TEST_F(ClockLoopTest, APauseHoldsTheProgramUntilItRunsAgain) {
  loop_.Tone(440);
  loop_.Control(ClockControl::kPause, 0);
  EXPECT_EQ(driver_.sounding, 0u);
  KeyAfter(300);
  After(400, [this] { EXPECT_EQ(loop_.Millis(), 0u) << "the program's time stands"; });
  ControlAfter(1000, ClockControl::kPause);
  EXPECT_EQ(RealTaken([this] { loop_.Sleep(50); }), 1000u + 50);
  EXPECT_EQ(loop_.Millis(), 50u);
  EXPECT_EQ(driver_.keys.size(), 1u);
  EXPECT_EQ(driver_.soundingWhileHeld, 0u);
  EXPECT_EQ(driver_.sounding, 440u);

  ControlAfter(100, ClockControl::kPause);
  ControlAfter(1100, ClockControl::kPause);
  EXPECT_EQ(RealTaken([this] { loop_.Sleep(400); }), 100u + 1000 + 300) << "paused in the middle";
  EXPECT_EQ(loop_.Millis(), 450u);
  const auto held = std::count_if(driver_.waits.begin(), driver_.waits.end(),
                                  [](const FakeDriver::Asked& w) { return w.why == Waiting::kResume; });
  EXPECT_EQ(held, 4) << "a pause wakes only for what comes";

  loop_.Control(ClockControl::kSlower, 0);
  loop_.Control(ClockControl::kPause, 0);
  loop_.Restart();
  EXPECT_FALSE(loop_.Clock().Paused());
  EXPECT_EQ(loop_.Clock().Quarters(), 4u);
  EXPECT_EQ(driver_.sounding, 440u);
  std::vector<ClockShown> shown(6, ClockShown::kChanged);
  shown.push_back(ClockShown::kStart);
  EXPECT_EQ(driver_.shown, shown);
}

// A step runs the clock until the program next stops: at the start of a delay or a wait for input,
// or, in a step that no delay has ended yet, at its next drawing after a change of the picture,
// which is shown first. A step while running pauses; one in a pause has nothing new to tell.
TEST_F(ClockLoopTest, AStepEndsAtTheNextDrawingOrStop) {
  int showings = 0;
  const auto show = [&showings] { ++showings; };
  loop_.Control(ClockControl::kStep, 5);
  EXPECT_TRUE(loop_.Clock().Stopped());
  ControlAfter(100, ClockControl::kStep, 5);
  EXPECT_EQ(RealTaken([this] { loop_.Poll(PollKind::Keyboard); }), 100u) << "held until the step";
  loop_.Drawing(5, show);
  EXPECT_EQ(showings, 0) << "the picture is as it was when the step began";
  for (const uint32_t changes : {6u, 7u}) {
    ControlAfter(200, ClockControl::kStep, changes);
    EXPECT_EQ(RealTaken([&] { loop_.Drawing(changes, show); }), 200u) << "a drawing ends the step";
    EXPECT_EQ(showings, static_cast<int>(changes) - 5);
  }
  ControlAfter(100, ClockControl::kStep, 7);
  EXPECT_EQ(RealTaken([this] { loop_.Sleep(10); }), 100u + 10) << "the delay's start ended the step";
  loop_.Drawing(8, show);
  EXPECT_EQ(showings, 2) << "a delay has ended in this step: drawings go on";
  ControlAfter(300, ClockControl::kPause);
  EXPECT_EQ(RealTaken([this] { loop_.Poll(PollKind::Pointer); }), 300u) << "a poll of input ends it";
  EXPECT_FALSE(loop_.Clock().Paused());
  const std::vector<ClockShown> shown = {ClockShown::kChanged, ClockShown::kStepped, ClockShown::kStepped,
                                         ClockShown::kStepped, ClockShown::kStepped, ClockShown::kChanged};
  EXPECT_EQ(driver_.shown, shown);
}

// A poll with nothing to read waits for an event: a short time soon after input, or for any poll
// of the clock; longer after half a second of rest. It does not wait with news for it, right after
// a delay, nor long after the last poll (the window's rule; the page waits at every poll).
TEST(ClockLoop, AnIdlePollWaitsByItsRest) {
  using Setup = std::function<void(FakeDriver&, kit::ClockLoop&)>;
  struct Row {
    const char* name;
    Setup before;
    PollKind kind;
    std::vector<uint64_t> waits, pageWaits;
  };
  const Setup rested = [](FakeDriver& d, kit::ClockLoop& l) {
    d.now += 600;
    l.Poll(PollKind::Clock);
  };
  const Row rows[] = {
      {"soon after input", {}, PollKind::Keyboard, {10}, {4}},
      {"after half a second of rest", rested, PollKind::Keyboard, {50}, {100}},
      {"the pointer at rest", rested, PollKind::Pointer, {50}, {100}},
      {"the clock at rest", rested, PollKind::Clock, {10}, {4}},
      {"right after a delay", [](FakeDriver&, kit::ClockLoop& l) { l.Sleep(5); }, PollKind::Keyboard, {}, {}},
      {"long after the last poll", [](FakeDriver& d, kit::ClockLoop&) { d.now += 5; }, PollKind::Keyboard, {}, {4}},
      {"a key unread", [](FakeDriver& d, kit::ClockLoop&) { d.keys.push_back('a'); }, PollKind::Clock, {}, {}},
      {"a click unread, polled by the keyboard",
       [](FakeDriver& d, kit::ClockLoop&) { d.pointerNews = true; },
       PollKind::Keyboard,
       {10},
       {4}},
      {"a click unread, polled by the pointer",
       [](FakeDriver& d, kit::ClockLoop&) { d.pointerNews = true; },
       PollKind::Pointer,
       {},
       {}},
  };
  for (const Row& row : rows) {
    for (const bool page : {false, true}) {
      FakeDriver d;
      const kit::IdleWaits window{.shortMs = 10, .restingMs = 50, .backToBackMs = 2};
      kit::ClockLoop loop(d, page ? kit::IdleWaits{.shortMs = 4, .restingMs = 100} : window, 0);
      loop.Poll(row.kind);
      if (row.before) row.before(d, loop);
      const size_t from = d.waits.size();
      loop.Poll(row.kind);
      std::vector<uint64_t> waited;
      for (size_t i = from; i < d.waits.size(); ++i) {
        if (d.waits[i].ms > 0) waited.push_back(d.waits[i].ms);
      }
      EXPECT_EQ(waited, page ? row.pageWaits : row.waits) << row.name << (page ? ", the page" : ", the window");
    }
  }
}

// Input ends a poll's or a key's wait at once, but not a delay, which keeps its pace; a change of
// speed in a delay goes on from the time reached.
TEST_F(ClockLoopTest, InputEndsAWaitAtOnceButNotADelay) {
  driver_.now += 600;
  loop_.Poll(PollKind::Pointer);
  KeyAfter(3);
  EXPECT_EQ(RealTaken([this] { loop_.Poll(PollKind::Pointer); }), 3u);
  EXPECT_EQ(driver_.keys.size(), 1u);
  driver_.keys.clear();
  KeyAfter(700);
  EXPECT_EQ(RealTaken([this] { loop_.WaitForKey(); }), 700u);
  EXPECT_EQ(driver_.keys.size(), 1u);
  KeyAfter(30);
  EXPECT_EQ(RealTaken([this] { loop_.Sleep(100); }), 100u);
  ControlAfter(40, ClockControl::kSlower);
  EXPECT_EQ(RealTaken([this] { loop_.Sleep(100); }), 40u + 2 * 60);
}

}  // namespace
