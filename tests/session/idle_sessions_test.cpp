// A pupil may leave any program on any of its waiting screens for most of a lesson, or for the
// twelve hours an opened session may hold: every such session plays to its end, to the picture the
// program shows there, and the idle loops the clock skips (idle_skip.h) end where playing every
// poll ends; a session opened to go on with it is handed over as it would be playing every poll.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/backends/headless_backend.h"
#include "kit/runtime/run_program.h"
#include "kit/session/gallery_card.h"
#include "kit/session/played_session.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/saved_session.h"
#include "kit/session/script.h"
#include "kit/session/script_feeder.h"
#include "kit/session/script_writer.h"
#include "kit/state/kit_state.h"
#include "programs/programs.h"

namespace {

using kit::session::GalleryCard;

struct Screen {
  const char* name;
  const char* program;
  std::string before;  // the keys that reach the screen
  std::string after;   // input the screen takes once the wait is over
  bool polls;          // a loop of polls alone, which the clock skips
  bool steady;         // the picture stays as it is while nobody touches the program
};

const std::string kTower = "key 3\nkey 1 3\nkey 1 2\nkey 3 2\nkey 1 3\nkey 2 1\nkey 2 3\nkey 1 3\n";

const std::vector<Screen> kScreens = {
    {"flowtrace_mode", "flowtrace", "", "key Down\n", true, true},
    {"flowtrace_menu", "flowtrace", "key Down Down Enter\n", "key Down\n", true, true},
    {"flowtrace_table", "flowtrace", "key Down Down Enter\nkey Down Enter\n", "type 5\n", true, true},
    {"flowtrace_answer", "flowtrace", "key Down Down Enter\nkey Down Down Enter\n", "type 7\n", false, false},
    {"flowtrace_help", "flowtrace", "key Down Down Enter\nkey F1\n", "key Esc\n", false, true},
    {"hanoi_prompt", "hanoi", "", "key 4\n", false, false},
    {"hanoi_game", "hanoi", "key 5\n", "key 1 2\n", true, true},
    {"hanoi_help", "hanoi", "key 5\nkey F1\n", "key Esc\n", false, true},
    {"hanoi_banner", "hanoi", kTower, "key Space\n", false, false},
    {"hanoi_question", "hanoi", kTower + "wait 2000\nkey Space\n", "key Esc\n", false, true},
    {"plusminus_machine", "plusminus", "", "mouse 338 98\ndown\nup\n", true, true},
    {"gridpaint_grid", "gridpaint", "", "key a 3 F5 Right\n", false, true},
    {"penplot_field", "penplot", "", "key U Right\n", false, true},
};

std::string NameOf(const testing::TestParamInfo<Screen>& info) { return info.param.name; }

struct Ending {
  std::vector<uint8_t> pixels;
  uint64_t endMs = 0;
  uint64_t skipped = 0;
};

Ending Played(const Screen& s, const std::string& script, bool skipping) {
  const std::vector<kit::session::Command> commands = kit::session::ParseScript(script);
  kit::session::FedRun run(commands, {.seed = 1});
  run.Idle().SetSkipping(skipping);
  EXPECT_EQ(run.Run(replay::FindProgram(s.program)), kit::session::FedRun::End::kScript);
  const auto& pixels = kit::Screen().pixels;
  return {{pixels.begin(), pixels.end()}, run.Headless().Now(), run.Idle().Skipped()};
}

GalleryCard Card(const Screen& s, const std::string& script) {
  GalleryCard card = kit::session::ReadGalleryCard(
      std::string(s.name) + ".replay", kit::session::SessionHeader(s.program, 1) + script, &replay::FindGalleryProgram);
  EXPECT_FALSE(card.refusal) << card.refusal->Message();
  kit::session::PlayGalleryCard(card);
  return card;
}

const Screen& Named(const std::string& name) {
  return *std::find_if(kScreens.begin(), kScreens.end(), [&](const Screen& s) { return s.name == name; });
}

// Ten idle minutes: skipped over where the screen polls alone, played where it does more.
void ExpectSkipped(const Screen& s, uint64_t skipping, uint64_t playing) {
  EXPECT_EQ(playing, 0u);
  if (s.polls) {
    EXPECT_GT(skipping, 590'000u);
  } else {
    EXPECT_EQ(skipping, 0u);
  }
}

class IdleScreen : public testing::TestWithParam<Screen> {};

// Ten minutes idle, then the screen's input: the same picture at the same time, skipped or not.
TEST_P(IdleScreen, SkippingTheIdleLoopEndsWherePlayingEveryPollEnds) {
  const Screen& s = GetParam();
  const std::string script = s.before + "wait 600000\n" + s.after;
  const Ending skipped = Played(s, script, true);
  const Ending played = Played(s, script, false);
  EXPECT_EQ(skipped.pixels, played.pixels);
  EXPECT_EQ(skipped.endMs, played.endMs);
  ExpectSkipped(s, skipped.skipped, played.skipped);
}

// Twelve hours idle: the whole session is played, to the picture the screen had after a second.
TEST_P(IdleScreen, TwelveHoursOnTheScreenPlayToTheEnd) {
  const Screen& s = GetParam();
  const uint64_t before = kit::session::WaitedMs(kit::session::ParseScript(s.before)) + 20'000;
  const std::string idle = "wait " + std::to_string(kit::session::kMaxSessionMs - before) + "\n";
  const GalleryCard card = Card(s, s.before + idle);
  EXPECT_EQ(card.cutAtLine, 0);
  EXPECT_TRUE(card.result.details.empty() || card.result.details.find("показано") == std::string::npos)
      << card.result.details;
  if (s.steady) {
    EXPECT_EQ(card.picture.pixels, Card(s, s.before + "wait 1000\n").picture.pixels);
  }
  EXPECT_EQ(card.picture.pixels, Card(s, s.before + idle).picture.pixels);
}

// A session left idle on the screen, opened and gone on with live: the screen's input, then the
// program waits.
struct Opened {
  std::vector<uint8_t> handedOver;  // the picture at the handover
  uint64_t handoverMs = 0;
  std::string saved;  // the session as the recording that goes on saves it
  std::vector<uint8_t> pixels;
  uint64_t skipped = 0;
  bool whole = false;
  std::chrono::steady_clock::duration opening{};  // the machine's time until the handover
};

kit::session::SavedSession Saved(const Screen& s, const std::string& session) {
  kit::session::SavedSession saved;
  kit::session::Refusal refusal;
  EXPECT_TRUE(
      kit::session::ReadSavedSession(kit::session::SessionHeader(s.program, 1) + session, s.program, saved, refusal))
      << refusal.Message();
  return saved;
}

Opened Resumed(const Screen& s, const std::string& session, bool skipping) {
  const std::vector<kit::session::Command> live = kit::session::ParseScript(s.after);
  kit::session::ScriptFeeder feeder(live, [](const kit::session::Command&) {});
  kit::HeadlessBackend window;
  window.SetFeeder(&feeder);
  kit::session::ResumingBackend resuming(window, Saved(s, session));
  resuming.Idle().SetSkipping(skipping);
  Opened opened;
  const auto start = std::chrono::steady_clock::now();
  resuming.SetOnLive([&](bool) {
    opened.opening = std::chrono::steady_clock::now() - start;
    opened.handedOver.assign(kit::Screen().pixels.begin(), kit::Screen().pixels.end());
    opened.handoverMs = resuming.Now();
  });
  kit::session::TextSink sink;
  {
    kit::session::RecordingBackend recorder(resuming, s.program, sink);
    try {
      kit::RunProgram(recorder, replay::FindProgram(s.program));
      ADD_FAILURE() << s.program << " ended by itself";
    } catch (const kit::session::ScriptFinished&) {
    }
    opened.saved = sink.Text() + recorder.Tail();
  }
  EXPECT_TRUE(resuming.Live());
  opened.whole = resuming.Whole();
  opened.pixels.assign(kit::Screen().pixels.begin(), kit::Screen().pixels.end());
  opened.skipped = resuming.Idle().Skipped();
  return opened;
}

// Ten minutes idle, opened: the same picture at the handover at the same time, and the same
// recording going on, skipped or not.
TEST_P(IdleScreen, AnOpenedSessionIsHandedOverAsPlayingEveryPollHandsItOver) {
  const Screen& s = GetParam();
  const std::string session = s.before + "wait 600000\n";
  const Opened skipped = Resumed(s, session, true);
  const Opened played = Resumed(s, session, false);
  EXPECT_TRUE(skipped.whole && played.whole);
  EXPECT_EQ(skipped.handedOver, played.handedOver);
  EXPECT_EQ(skipped.handoverMs, played.handoverMs);
  EXPECT_GE(played.handoverMs, 600'000u);
  EXPECT_EQ(skipped.saved, played.saved);
  EXPECT_EQ(skipped.pixels, played.pixels);
  ExpectSkipped(s, skipped.skipped, played.skipped);
}

INSTANTIATE_TEST_SUITE_P(EveryWaitingScreen, IdleScreen, testing::ValuesIn(kScreens), NameOf);

// Twelve hours in flowtrace's menu open at once, not after the quarter of a minute every poll takes.
TEST(AnOpenedSession, TwelveHoursInTheMenuOpenWithinASecond) {
  const Screen& menu = Named("flowtrace_menu");
  const uint64_t idle =
      kit::session::kMaxSessionMs - kit::session::WaitedMs(kit::session::ParseScript(menu.before)) - 20'000;
  const Opened opened = Resumed(menu, menu.before + "wait " + std::to_string(idle) + "\n", true);
  EXPECT_GE(opened.handoverMs, idle);
  EXPECT_TRUE(opened.whole);
  EXPECT_LT(opened.opening, std::chrono::milliseconds(300));
}

// A move's glide takes the program's time besides the waits, so twelve hours of waits after it
// go past the bound of an opened session: the clock skips to the bound, not over it, and the
// session is handed over (or its card ends) at the first poll past it, as playing every poll does.
TEST(AnOpenedSession, TheBoundIsFoundWherePlayingEveryPollFindsIt) {
  const Screen& game = Named("hanoi_game");
  const std::string session = game.before + "key 1 2\nwait " + std::to_string(kit::session::kMaxSessionMs) + "\n";
  const Opened opened = Resumed(game, session, true);
  EXPECT_FALSE(opened.whole);
  EXPECT_EQ(opened.handoverMs, kit::session::kMaxSessionMs + 1);
  EXPECT_GT(opened.skipped, kit::session::kMaxSessionMs - 60'000);
  const kit::session::PlayedSession played =
      kit::session::PlayToEnd(replay::FindProgram(game.program), Saved(game, session));
  EXPECT_FALSE(played.whole);
  EXPECT_EQ(played.endMs, kit::session::kMaxSessionMs + 1);
}

// Where the bound of a card's play lies: 20,000 penplot runs play whole, and 20,000 gridpaint
// Backspaces, each drawing the whole screen again, are stopped after 2,769 of them.
TEST(TheBound, StopsOnlySessionsNoLessonMakes) {
  const auto repeated = [](const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
  };
  const Screen penplot{"penplot_runs", "penplot", "", "", false, false};
  const GalleryCard runs = Card(penplot, repeated("key D Right\n", 27) + repeated("key Enter\n", 19'919));
  EXPECT_EQ(runs.cutAtLine, 0);
  EXPECT_EQ(runs.result.details, "19919 запусков; отрезков нарисовано: 0");
  const Screen gridpaint{"gridpaint_backspaces", "gridpaint", "", "", false, false};
  const GalleryCard backspaces = Card(gridpaint, repeated("key Backspace\n", 20'000));
  EXPECT_EQ(backspaces.cutAtLine, 2'770);
}

}  // namespace
