// A pupil may leave any program on any of its waiting screens for most of a lesson, or for the
// twelve hours an opened session may hold: every such session plays to its end, to the picture the
// program shows there, and the idle loops the clock skips (idle_skip.h) end where playing every
// poll ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/session/gallery_card.h"
#include "kit/session/played_session.h"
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

class IdleScreen : public testing::TestWithParam<Screen> {};

// Ten minutes idle, then the screen's input: the same picture at the same time, skipped or not.
TEST_P(IdleScreen, SkippingTheIdleLoopEndsWherePlayingEveryPollEnds) {
  const Screen& s = GetParam();
  const std::string script = s.before + "wait 600000\n" + s.after;
  const Ending skipped = Played(s, script, true);
  const Ending played = Played(s, script, false);
  EXPECT_EQ(skipped.pixels, played.pixels);
  EXPECT_EQ(skipped.endMs, played.endMs);
  EXPECT_EQ(played.skipped, 0u);
  if (s.polls) {
    EXPECT_GT(skipped.skipped, 590'000u);
  } else {
    EXPECT_EQ(skipped.skipped, 0u);
  }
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

INSTANTIATE_TEST_SUITE_P(EveryWaitingScreen, IdleScreen, testing::ValuesIn(kScreens), NameOf);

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
