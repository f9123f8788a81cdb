// A session recorded through the headless backend's input path and replayed by the runner ends at
// the same picture; recording the replay gives the same script again, which shows every input
// landing at the same point of the program.
#include "kit/session/recorder.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "kit/runtime/run_program.h"
#include "kit/session/script.h"
#include "kit/session/script_feeder.h"
#include "kit/session/script_writer.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

using kit::session::RecordingBackend;
using kit::session::TextSink;

struct Session {
  std::string script;  // the recording, with the time up to its end
  kit::Framebuffer screen;
  int status = 0;
  bool ended = false;  // the program ended by itself
};

// Runs program on the input feeder gives, with a recorder between it and the headless backend.
Session Record(const std::string& name, const std::function<void()>& program, kit::InputFeeder& feeder, uint32_t seed) {
  kit::HeadlessOptions options;
  options.seed = seed;
  kit::HeadlessBackend live(options);
  live.SetFeeder(&feeder);
  TextSink sink;
  Session s;
  {
    RecordingBackend recorder(live, name, sink);
    try {
      s.status = kit::RunProgram(recorder, program);
      s.ended = true;
    } catch (const kit::session::ScriptFinished&) {
    }
    s.script = sink.Text() + recorder.Tail();
  }
  s.screen = kit::Screen();
  return s;
}

Session RecordScript(const std::string& name, std::string_view script, uint32_t seed) {
  const auto commands = kit::session::ParseScript(script);
  kit::session::ScriptFeeder feeder(commands, [](const kit::session::Command&) {});
  return Record(name, replay::FindProgram(name), feeder, seed);
}

// The recording replayed by the runner with the seed of its first line.
replay::ReplayResult Replay(const std::string& name, const std::string& script) {
  const auto header = kit::session::ReadSessionHeader(script);
  EXPECT_TRUE(header.has_value()) << script.substr(0, 80);
  EXPECT_EQ(header->program, name);
  kit::HeadlessOptions options;
  options.seed = header->seed;
  return screen_test::RunScript(replay::FindProgram(name), script, options).result;
}

void ExpectReplaysToTheSamePicture(const std::string& name, const Session& live) {
  const replay::ReplayResult replayed = Replay(name, live.script);
  ASSERT_NE(replayed.status, replay::kStatusScriptError) << replayed.message << "\n" << live.script;
  EXPECT_EQ(replayed.programEnded, live.ended);
  EXPECT_EQ(screen_test::CountDifferences(replayed.screen, live.screen), 0)
      << screen_test::DescribeDifferences(replayed.screen, live.screen) << "\n"
      << live.script;
}

struct Case {
  const char* program;
  const char* script;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class RecordedSession : public testing::TestWithParam<Case> {};

// Keys, clicks and waits, with input given in the middle of delays and animations.
TEST_P(RecordedSession, ReplaysToTheSamePictureAndRecordsAgainAsItself) {
  const Case& c = GetParam();
  const Session live = RecordScript(c.program, c.script, 4242);
  EXPECT_EQ(live.script.substr(0, live.script.find('\n') + 1), kit::session::SessionHeader(c.program, 4242));
  ExpectReplaysToTheSamePicture(c.program, live);
  const Session again = RecordScript(c.program, live.script, 4242);
  EXPECT_EQ(again.script, live.script);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RecordedSession,
    testing::Values(
        // Mode 3 (a layout drawn from the seed), the table by mouse and keys, a blinking answer.
        Case{"flowtrace",
             "key Down Down Enter\nmouse 470 106\ndown\nup\ntype 10+0\nkey Right Esc\nkey Down\nkey Enter\nwait 650\n"
             "type 25\nwait 100\nmouse 200 200\n"},
        // Moves typed while a disc glides, a refused move's message, a click on a peg.
        Case{"hanoi",
             "wait 333\nkey 3\nkey 1 2\nwait 90\nkey 1 3\nwait 400\nkey 1\nwait 10\nkey 2\nmouse 475 250\ndown\nup\n"
             "wait 1900\nkey 3 2\n"},
        // Commands clicked while the last one flashes, a run that watches the clock.
        Case{"plusminus",
             "mouse 338 98\ndown\nwait 30\nup\nwait 400\ndown\nup\nmouse 370 98\ndown\nup\nmouse 255 420\ndown\nup\n"
             "wait 2500\nmouse 338 98\ndown\nwait 5\nup\n"},
        // A program run with keys typed while the robot paints.
        Case{"gridpaint", "key g 6 F7 Right h 7 F5 Right\nkey Enter\nwait 300\nkey Right a 1 F6\nwait 5000\n"},
        // Keys typed into a running plot, then Esc.
        Case{"penplot", "key R Right U Right R Right U\nkey Enter\nwait 500\nkey Space Left\nwait 3000\nkey Esc\n"}));

// Hostile input: keys and bursts of them (extended codes, any byte), the pointer across and off
// the screen, the left button held and let go, and a third of the events due whatever the program
// is doing, so that they land in delays and animations. After the last event the program is let
// run to rest: a picture in the middle of a delay is not one a replay can end at.
class HostileFeeder final : public kit::InputFeeder {
 public:
  HostileFeeder(uint32_t seed, int events) : random_(seed), left_(events) {}
  void OnSettled(kit::HeadlessBackend& backend) override {
    if (left_ == 0) throw kit::session::ScriptFinished{};
    Next(backend);
  }
  uint64_t NextDue() const override { return due_; }
  void OnDue(kit::HeadlessBackend& backend) override {
    due_ = kNever;
    if (left_ > 0) Next(backend);
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  void Key(kit::HeadlessBackend& backend) {
    if (Uniform(0, 2) == 0) backend.PressKey(0);
    backend.PressKey(static_cast<uint8_t>(Uniform(0, 255)));
  }
  void Next(kit::HeadlessBackend& backend) {
    --left_;
    const int kind = Uniform(0, 99);
    if (kind < 40) {
      Key(backend);
    } else if (kind < 46) {
      for (int n = Uniform(2, 8); n > 0; --n) Key(backend);
    } else if (kind < 70) {
      backend.MovePointer(Uniform(-100, 740), Uniform(-100, 580));
    } else if (kind < 85) {
      backend.SetButtons(static_cast<unsigned>(Uniform(0, 1)));
    } else {
      due_ = backend.Now() + static_cast<uint64_t>(Uniform(0, 3) == 0 ? Uniform(200, 3000) : Uniform(1, 120));
      return;
    }
    if (Uniform(0, 2) == 0) due_ = backend.Now() + static_cast<uint64_t>(Uniform(1, 400));
  }

  std::mt19937 random_;
  int left_;
  uint64_t due_ = kNever;
};

class HostileSession : public testing::TestWithParam<const char*> {};

TEST_P(HostileSession, ReplaysToTheSamePicture) {
  const std::string name = GetParam();
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HostileFeeder feeder(seed, 400);
    const Session live = Record(name, replay::FindProgram(name), feeder, seed);
    ExpectReplaysToTheSamePicture(name, live);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileSession,
                         testing::Values("flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"));

}  // namespace
