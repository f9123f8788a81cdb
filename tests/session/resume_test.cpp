// Saved sessions resumed: a session recorded in parts, each part saved, resumed and continued,
// ends at the picture of one replay of the whole input, and saves as one longer session. A
// damaged, cut or foreign session is refused, and what a session holds cannot reach beyond the
// program's input.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "kit/runtime/run_program.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_feeder.h"
#include "kit/session/script_writer.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

using kit::session::Refusal;
using kit::session::SavedSession;

constexpr uint32_t kSeed = 777;

struct Part {
  std::string saved;  // the session so far, as a save writes it: the recording and its tail
  kit::Framebuffer screen;
  uint64_t liveAtFirstInput = 0;  // the live clock when the live part first asked for input
  long presentsBeforeInput = 0;   // pictures the live backend was given by then
};

// Watches the live backend at the first moment the program waits for live input, then feeds it.
class WatchingFeeder final : public kit::InputFeeder {
 public:
  WatchingFeeder(const std::vector<kit::session::Command>& commands, Part& part)
      : feeder_(commands, [](const kit::session::Command&) {}), part_(part) {}
  void OnSettled(kit::HeadlessBackend& backend) override {
    Watch(backend);
    feeder_.OnSettled(backend);
  }
  uint64_t NextDue() const override { return feeder_.NextDue(); }
  void OnDue(kit::HeadlessBackend& backend) override { feeder_.OnDue(backend); }

 private:
  void Watch(kit::HeadlessBackend& backend) {
    if (watched_) return;
    watched_ = true;
    part_.liveAtFirstInput = backend.Now();
    part_.presentsBeforeInput = backend.PresentCount();
  }
  kit::session::ScriptFeeder feeder_;
  Part& part_;
  bool watched_ = false;
};

// Runs one part of a session live on the headless backend, resuming saved first when given.
Part RunPart(const std::string& program, const std::string& saved, const std::string& script) {
  const auto commands = kit::session::ParseScript(script);
  Part part;
  WatchingFeeder feeder(commands, part);
  kit::HeadlessOptions options;
  options.seed = kSeed;
  kit::HeadlessBackend live(options);
  live.SetFeeder(&feeder);
  std::optional<kit::session::ResumingBackend> resuming;
  kit::session::TextSink sink;
  std::optional<kit::session::RecordingBackend> recorder;
  if (!saved.empty()) {
    SavedSession session;
    Refusal refusal;
    EXPECT_TRUE(kit::session::ReadSavedSession(saved, program, session, refusal)) << refusal.Message();
    resuming.emplace(live, std::move(session));
    recorder.emplace(*resuming, program, sink);
  } else {
    recorder.emplace(live, program, sink);
  }
  try {
    kit::RunProgram(*recorder, replay::FindProgram(program));
    ADD_FAILURE() << program << " ended by itself";
  } catch (const kit::session::ScriptFinished&) {
  }
  part.saved = sink.Text() + recorder->Tail();
  recorder.reset();
  if (resuming) {
    EXPECT_TRUE(resuming->Live() && resuming->Whole());
  }
  part.screen = kit::Screen();
  return part;
}

// The script without the wait lines at its end.
std::string WithoutTail(std::string script) {
  while (script.size() > 1) {
    const size_t last = script.rfind('\n', script.size() - 2);
    if (script.compare(last + 1, 5, "wait ") != 0) break;
    script.resize(last + 1);
  }
  return script;
}

struct Case {
  const char* program;
  std::vector<const char*> parts;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class ResumedSession : public testing::TestWithParam<Case> {};

TEST_P(ResumedSession, EndsAtThePictureOfOneReplayOfTheWholeInput) {
  const Case& c = GetParam();
  std::string saved, whole;
  Part part;
  for (const char* script : c.parts) {
    SCOPED_TRACE(script);
    const std::string before = saved;
    part = RunPart(c.program, saved, script);
    if (!before.empty()) {
      // Fed at full speed: no live time passed and nothing was shown but the picture at the end.
      EXPECT_LE(part.liveAtFirstInput, 2u);
      EXPECT_EQ(part.presentsBeforeInput, 1);
      // One longer session: the saved one, its last wait run on into the new input.
      EXPECT_EQ(part.saved.substr(0, WithoutTail(before).size()), WithoutTail(before)) << part.saved;
    }
    saved = part.saved;
    // In one replay a part goes on once the program rests after the one before, as when it resumes.
    whole += script;
    whole += "shot rest.png\n";
  }
  kit::HeadlessOptions options;
  options.seed = kSeed;
  const auto once = screen_test::RunScript(replay::FindProgram(c.program), whole, options);
  ASSERT_EQ(once.result.status, 0) << once.result.message;
  EXPECT_EQ(screen_test::CountDifferences(part.screen, once.result.screen), 0)
      << screen_test::DescribeDifferences(part.screen, once.result.screen) << "\n"
      << part.saved;
  // The last save replays to the same picture by itself.
  const auto replayed = screen_test::RunScript(replay::FindProgram(c.program), saved, options);
  ASSERT_EQ(replayed.result.status, 0) << replayed.result.message;
  EXPECT_EQ(screen_test::CountDifferences(part.screen, replayed.result.screen), 0)
      << screen_test::DescribeDifferences(part.screen, replayed.result.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ResumedSession,
    testing::Values(
        // Mode 3 (a layout drawn from the seed), the trace table by mouse and keys, the answer.
        Case{"flowtrace",
             {"key Down Down Enter\nmouse 470 106\ndown\nup\n", "type 10+0\nkey Right Esc\n",
              "key Down\nkey Enter\nwait 650\ntype 25\nwait 100\n"}},
        // Moves, one typed while a disc glides, a refused move's message, a click on a peg.
        Case{"hanoi",
             {"wait 333\nkey 3\nkey 1 2\nwait 90\nkey 1 3\n",
              "wait 400\nkey 1\nwait 10\nkey 2\nmouse 475 250\ndown\nup\n", "wait 1900\nkey 3 2\n"}},
        // Commands clicked, a run that watches the clock, a command clicked after it.
        Case{"plusminus",
             {"mouse 338 98\ndown\nwait 30\nup\nwait 400\ndown\nup\n",
              "mouse 370 98\ndown\nup\nmouse 255 420\ndown\nup\n", "wait 2500\nmouse 338 98\ndown\nwait 5\nup\n"}},
        // Cells typed, a run with keys typed while the robot paints, more cells and a second run.
        Case{"gridpaint",
             {"key g 6 F7 Right h 7 F5 Right\n", "key Enter\nwait 300\nkey Right a 1 F6\n",
              "wait 5000\nkey Right b 2 F8\nkey Enter\n"}},
        // A program, its plot with keys typed into it, more commands and a second plot.
        Case{"penplot",
             {"key R Right U Right R Right U\n", "key Enter\nwait 500\nkey Space Left\n",
              "wait 3000\nkey D Right D\nkey Enter\nwait 2000\n"}}));

// A live program's polls take their own time, so a move saved at one of its pointer readings can
// fall due in a replay while the program polls the keyboard, and be read a little later. The
// resumed session still goes on from its lines as they were saved.
TEST(ResumedSession, GoesOnFromTheSavedLinesAsTheyStand) {
  int keys = 0;
  const auto program = [&keys] {
    uint16_t x = 0, y = 0, buttons = 0;
    for (;;) {
      kit::MouseRead(x, y, buttons);
      if (kit::KeyPressed()) {
        kit::ReadKey();
        ++keys;
      }
    }
  };
  for (const char* move : {"wait 1\nmouse 100 200\n", "wait 2\nmouse 100 200\n", "wait 3\nmouse 100 200\n",
                           "wait 4\nmouse 100 200\ndown\nwait 3\nup\n"}) {
    SCOPED_TRACE(move);
    const std::string body = kit::session::SessionHeader("test", 1) + "key a\n" + move + "wait 5\nkey b\n";
    SavedSession session;
    Refusal refusal;
    ASSERT_TRUE(kit::session::ReadSavedSession(body + "wait 7\n", "test", session, refusal)) << refusal.Message();
    const auto commands = kit::session::ParseScript("wait 20\nkey c\n");
    kit::session::ScriptFeeder feeder(commands, [](const kit::session::Command&) {});
    kit::HeadlessBackend live;
    live.SetFeeder(&feeder);
    kit::session::ResumingBackend resuming(live, std::move(session));
    kit::session::TextSink sink;
    keys = 0;
    {
      kit::session::RecordingBackend recorder(resuming, "test", sink);
      try {
        kit::RunProgram(recorder, program);
      } catch (const kit::session::ScriptFinished&) {
      }
    }
    EXPECT_EQ(keys, 3);
    const std::string& saved = sink.Text();
    EXPECT_EQ(saved.substr(0, body.size()), body) << saved;
    // The live key comes after the saved waits and the live one, counted from the last saved input.
    EXPECT_EQ(saved.substr(body.size()), "wait 27\nkey c\n") << saved;
  }
}

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A session of the test program that gives the key a keys times, resumed, and then one live key b.
struct KeysResumed {
  explicit KeysResumed(int keys) {
    std::string saved = kit::session::SessionHeader("test", 1);
    for (int i = 0; i < keys; ++i) saved += "key a\n";
    SavedSession session;
    Refusal refusal;
    EXPECT_TRUE(kit::session::ReadSavedSession(saved, "test", session, refusal)) << refusal.Message();
    window.SetFeeder(&feeder);
    resuming.emplace(window, std::move(session));
  }
  // Runs program until it waits for input after the live key.
  void Run(const std::function<void()>& program) {
    try {
      kit::RunProgram(*resuming, program);
    } catch (const kit::session::ScriptFinished&) {
    }
  }
  std::vector<kit::session::Command> live = kit::session::ParseScript("key b\n");
  kit::session::ScriptFeeder feeder{live, [](const kit::session::Command&) {}};
  kit::HeadlessBackend window;
  std::optional<kit::session::ResumingBackend> resuming;
};

// A program blocked for a key when the session runs out is handed over inside that wait, and its
// buffer is the live one from then on: the key it gets is the live key, read once, and nothing of
// the buffer it was fed from (what stood there was the machine's leftover memory).
TEST(ResumedSession, AKeyAwaitedAtTheHandoverIsTheLiveOne) {
  std::string read;
  const auto program = [&read] {
    for (;;) read += static_cast<char>(kit::ReadKey());
  };
  KeysResumed keys(3);
  keys.Run(program);
  ASSERT_TRUE(keys.resuming->Live());
  EXPECT_EQ(read, "aaab");
}

// A long session: every key makes the program work for 3 ms of the machine's time (a clock of the
// test's own, so that a loaded machine changes nothing), as a key that redraws the whole screen
// does, and more. The live side gets its turn five times a second at the least, and once feeding
// has taken a second, it is told how far it is.
TEST(ResumedSession, ALongOneGivesTheLiveSideItsTurnAndSaysHowFarItIs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start{};
  Clock::time_point machine = start;
  const auto program = [&machine] {
    for (;;) {
      kit::ReadKey();
      machine += std::chrono::milliseconds(3);
    }
  };
  KeysResumed keys(500);
  kit::session::ResumingBackend& resuming = *keys.resuming;
  resuming.SetMachineClock([&machine] { return machine; });
  struct Turn {
    Clock::duration at;
    std::optional<int> percent;
  };
  std::vector<Turn> turns;
  resuming.SetOnBusy([&](std::optional<int> percent) { turns.push_back({machine - start, percent}); });
  Clock::duration handedOver{};
  resuming.SetOnLive([&](bool) { handedOver = machine - start; });
  keys.Run(program);
  ASSERT_TRUE(resuming.Live());
  ASSERT_GT(handedOver, std::chrono::milliseconds(1200));
  Clock::duration last{};
  int shown = 0;
  for (const Turn& t : turns) {
    EXPECT_LT(t.at - last, std::chrono::milliseconds(200)) << "no turn for a while before " << t.at.count();
    EXPECT_EQ(t.percent.has_value(), t.at >= std::chrono::seconds(1)) << t.at.count();
    if (t.percent) {
      EXPECT_GE(*t.percent, shown);
      EXPECT_LE(*t.percent, 100);
      shown = *t.percent;
    }
    last = t.at;
  }
  EXPECT_LT(handedOver - last, std::chrono::milliseconds(200));
  EXPECT_GE(shown, 70);
}

// A recorded session of hanoi: the good file the damaged ones are made from.
std::string GoodSession() {
  static const std::string saved = RunPart("hanoi", "", "key 3\nkey 1 2\nkey 1 3\n").saved;
  return saved;
}

TEST(SavedSession, DamagedCutOrForeignSessionsAreRefusedWithTheirReason) {
  const std::string good = GoodSession();
  const std::string body = good.substr(good.find('\n') + 1);
  struct Damage {
    std::string name;
    std::string text;
    Refusal::Kind kind;
    std::string detail;  // a part of the message
  };
  std::string utf16 = "\xFF\xFE";
  for (char ch : good) utf16 += std::string{ch, '\0'};
  const std::vector<Damage> cases = {
      {"empty", "", Refusal::kNotASession, "first line"},
      {"a script without the first line", body, Refusal::kNotASession, "first line"},
      {"another program's", "# replay penplot --seed 5\n" + body, Refusal::kOtherProgram, "penplot"},
      {"a seed that is no number", "# replay hanoi --seed 12x\n" + body, Refusal::kNotASession, ""},
      {"a seed beyond 32 bits", "# replay hanoi --seed 4294967296\n" + body, Refusal::kNotASession, ""},
      {"cut inside its last line", good.substr(0, good.size() - 2), Refusal::kCutShort, "cut short"},
      {"a line changed", good + "wiat 100\n", Refusal::kDamaged, "unknown command wiat"},
      {"binary bytes", good + std::string("\x01\x02\xFE\x00\x9B[2J\n", 9), Refusal::kDamaged, "\\x01"},
      {"saved as UTF-16", utf16, Refusal::kNotASession, ""},
      {"too many lines", good + std::string(kit::session::kMaxSessionLines, '\n'), Refusal::kTooLong, "lines"},
      {"too long waits", good + "wait 86400000\n", Refusal::kTooLong, "hours"},
      {"too many keys", good + "key" + Repeat(" Enter", kit::session::kMaxSessionInputs) + "\n", Refusal::kTooLong,
       "keys and clicks"},
      {"too many bytes", good + std::string(16 << 20, ' ') + "\n", Refusal::kTooLong, "MiB"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    SavedSession session;
    Refusal refusal;
    EXPECT_FALSE(kit::session::ReadSavedSession(c.text, "hanoi", session, refusal));
    EXPECT_EQ(refusal.kind, c.kind) << refusal.Message();
    EXPECT_NE(refusal.Message().find(c.detail), std::string::npos) << refusal.Message();
    // One short line for the learner, and nothing of the file's bytes but a program's name.
    EXPECT_LT(refusal.ScreenMessage().size(), 120u);
    EXPECT_EQ(refusal.ScreenMessage().find('\n'), std::string::npos);
  }
  SavedSession session;
  Refusal refusal;
  ASSERT_TRUE(kit::session::ReadSavedSession(good, "hanoi", session, refusal)) << refusal.Message();
  EXPECT_EQ(session.info.seed, kSeed);
}

// What a session asks of the program it is fed to: keys (an arrow is two codes) and presses, and
// program time in its waits; pointer moves cost next to nothing and count only as lines.
TEST(SavedSession, BoundsCountKeysClicksAndWaits) {
  const std::string atTheBound = Repeat("key Up\n", kit::session::kMaxSessionInputs / 4) +
                                 Repeat("down\nup\n", kit::session::kMaxSessionInputs / 2) +
                                 Repeat("mouse 1 2\n", 100000) + "wait 43200000\n";
  Refusal refusal;
  EXPECT_TRUE(kit::session::CheckSessionBounds(kit::session::ParseScript(atTheBound), refusal)) << refusal.Message();
  const std::string lastLine = std::to_string(std::count(atTheBound.begin(), atTheBound.end(), '\n') + 1);
  for (const char* past : {"key a\n", "down\n", "wait 1\n"}) {
    EXPECT_FALSE(kit::session::CheckSessionBounds(kit::session::ParseScript(atTheBound + past), refusal)) << past;
    EXPECT_EQ(refusal.kind, Refusal::kTooLong);
    EXPECT_EQ(refusal.detail.rfind("line " + lastLine + " goes past ", 0), 0u) << refusal.detail;
  }
}

TEST(SavedSession, FilesThatAreNoSessionAreRefusedWithoutBeingRead) {
  const auto dir = std::filesystem::temp_directory_path() / ("saved_session_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "big.replay") << GoodSession() << std::string((16 << 20) + 1, '\n');
  for (const std::string& path :
       {dir.string(), (dir / "missing.replay").string(), (dir / "big.replay").string(), std::string("/dev/zero")}) {
    SavedSession session;
    Refusal refusal;
    EXPECT_FALSE(kit::session::LoadSavedSession(path, "hanoi", session, refusal)) << path;
    EXPECT_EQ(refusal.kind, Refusal::kUnreadable) << path << ": " << refusal.Message();
  }
  std::filesystem::remove_all(dir);
}

// Pictures named in a session (a teacher's worksheet lines) are not written when it is resumed.
TEST(SavedSession, ResumingWritesNoPictureTheSessionNames) {
  const std::filesystem::path picture = "resumed_" + std::to_string(::getpid()) + ".png";
  const std::string saved = GoodSession() + "shot " + picture.string() + "\nkey 2 3\nsnap " + picture.string() + "\n";
  const Part part = RunPart("hanoi", saved, "key 1 2\n");
  EXPECT_FALSE(std::filesystem::exists(picture));
  kit::HeadlessOptions options;
  options.seed = kSeed;
  const auto once = screen_test::RunScript(replay::FindProgram("hanoi"),
                                           GoodSession() + "key 2 3\nshot rest.png\nkey 1 2\n", options);
  EXPECT_EQ(screen_test::CountDifferences(part.screen, once.result.screen), 0);
}

// A session whose program works through more of its own time than a session may ask for is cut
// short there, and the program goes on live; it costs no time of the machine's own.
TEST(SavedSession, AProgramThatRunsPastTheLimitIsHandedOverThere) {
  int taken = 0;
  const auto program = [&taken] {
    for (;;) {
      kit::ReadKey();
      ++taken;
      kit::Delay(59 * 60 * 1000);  // just short of what counts as a stuck program
    }
  };
  KeysResumed keys(20);
  keys.Run(program);
  EXPECT_TRUE(keys.resuming->Live());
  EXPECT_FALSE(keys.resuming->Whole());
  // Twelve keys fill twelve hours less twelve minutes; the thirteenth goes past, then the live key.
  EXPECT_EQ(taken, 14);
}

}  // namespace
