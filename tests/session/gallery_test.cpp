// A teacher's gallery of saved sessions: each played to its end shows the replay tool's last
// picture, its first k inputs the replay tool's picture of its first k input lines; what a card
// says of a session; and the files that are no session to show, each refused with its reason.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/timing.h"
#include "kit/runtime/run_program.h"
#include "kit/session/gallery_card.h"
#include "kit/session/paced_play.h"
#include "kit/session/played_session.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/script_feeder.h"
#include "kit/session/script_writer.h"
#include "kit/state/kit_state.h"
#include "programs/programs.h"
#include "tests/support/screen_test.h"

namespace {

using kit::session::GalleryCard;
using kit::session::Refusal;

// A picture script of docs/screens as a session of its program.
std::string ScreenSession(const std::string& program, uint32_t seed) {
  std::ifstream in(std::string(REPO_DIR) + "/docs/screens/" + program + ".replay");
  return kit::session::SessionHeader(program, seed) + std::string(std::istreambuf_iterator<char>(in), {});
}

kit::Framebuffer ReplayPicture(const std::string& program, const std::string& script, uint32_t seed) {
  kit::HeadlessOptions options;
  options.seed = seed;
  return screen_test::RunScript(replay::FindProgram(program), script, options).result.screen;
}

GalleryCard Card(const std::string& text) {
  GalleryCard card = kit::session::ReadGalleryCard("pupil.replay", text, &replay::FindGalleryProgram);
  kit::session::PlayGalleryCard(card);
  return card;
}

// The script's lines up to its count-th input line (keys, pointer, button), as a teacher would cut
// the file.
std::string FirstInputLines(const std::string& script, size_t count) {
  std::string out;
  size_t at = 0;
  while (count > 0 && at < script.size()) {
    const size_t end = script.find('\n', at) + 1;
    const std::string line = script.substr(at, end - at);
    for (const char* input : {"key ", "type ", "mouse ", "down\n", "up\n"}) {
      if (line.rfind(input, 0) == 0) --count;
    }
    out += line;
    at = end;
  }
  return out;
}

TEST(Gallery, EverySessionEndsAtTheReplayToolsLastPicture) {
  for (const char* program : {"flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"}) {
    SCOPED_TRACE(program);
    const std::string session = ScreenSession(program, 21);
    const GalleryCard card = Card(session);
    ASSERT_FALSE(card.refusal) << card.refusal->Message();
    EXPECT_EQ(screen_test::CountDifferences(card.picture, ReplayPicture(program, session, 21)), 0);
  }
}

// A player steps through a session by its input lines: after k of them it shows what the replay
// tool shows for the file cut after its k-th input line, with keys typed during an animation too.
TEST(Gallery, TheFirstInputsOfASessionEndAtTheReplayToolsPictureOfThoseLines) {
  struct Case {
    const char* program;
    std::string session;
  };
  const Case cases[] = {
      {"flowtrace", ScreenSession("flowtrace", 5)},
      {"plusminus", ScreenSession("plusminus", 5)},
      {"hanoi", "# replay hanoi --seed 5\nkey 3\nwait 300\nkey 1 2\nwait 400\nkey 1\nwait 100\nkey 3\nwait 90\n"},
  };
  for (const Case& c : cases) {
    kit::session::SavedSession session;
    Refusal refusal;
    ASSERT_TRUE(kit::session::ReadSavedSession(c.session, c.program, session, refusal)) << refusal.Message();
    const size_t inputs = kit::session::CountInputs(session.commands);
    for (size_t k = 0; k <= inputs; ++k) {
      SCOPED_TRACE(std::string(c.program) + " after " + std::to_string(k) + " inputs");
      const auto played =
          kit::session::PlayToEnd(replay::FindProgram(c.program), kit::session::FirstInputs(session, k));
      EXPECT_TRUE(played.whole);
      EXPECT_EQ(
          screen_test::CountDifferences(played.screen, ReplayPicture(c.program, FirstInputLines(c.session, k), 5)), 0);
    }
  }
}

// Where opening a session hands over to the live side: its program time then, and the picture.
struct HandedOver {
  uint64_t atMs = 0;
  kit::Framebuffer screen;
};

HandedOver Open(const std::function<void()>& program, kit::session::SavedSession session) {
  const std::vector<kit::session::Command> none;
  kit::session::ScriptFeeder nothing(none, [](const kit::session::Command&) {});  // stops at the first wait
  kit::HeadlessBackend live;
  live.SetFeeder(&nothing);
  kit::session::ResumingBackend resuming(live, std::move(session));
  HandedOver handed;
  resuming.SetOnLive([&](bool) { handed = {resuming.Millis(), kit::Screen()}; });
  try {
    kit::RunProgram(resuming, program);
  } catch (const kit::session::ScriptFinished&) {
  }
  EXPECT_TRUE(resuming.Live());
  return handed;
}

// Played to its end, a session stops where opening it hands over, at that time and picture, after
// any of its input lines: a program waiting in ReadKey and one polling the pointer.
TEST(Gallery, ASessionPlayedToItsEndStopsWhereOpeningItHandsOver) {
  for (const char* program : {"hanoi", "plusminus", "flowtrace"}) {
    kit::session::SavedSession session;
    Refusal refusal;
    ASSERT_TRUE(kit::session::ReadSavedSession(ScreenSession(program, 9), program, session, refusal))
        << refusal.Message();
    for (size_t k = 0; k <= kit::session::CountInputs(session.commands); ++k) {
      SCOPED_TRACE(std::string(program) + " after " + std::to_string(k) + " inputs");
      const auto played = kit::session::PlayToEnd(replay::FindProgram(program), kit::session::FirstInputs(session, k));
      const HandedOver opened = Open(replay::FindProgram(program), kit::session::FirstInputs(session, k));
      EXPECT_TRUE(played.whole);
      EXPECT_EQ(played.endMs, opened.atMs);
      EXPECT_EQ(screen_test::CountDifferences(played.screen, opened.screen), 0);
    }
  }
}

TEST(Gallery, InputLinesAreNamedAsTheScriptNamesThem) {
  const auto commands = kit::session::ParseScript(
      "key 1 3\nwait 100\ntype да\nmouse 120 340\ndown\nwait 50\nup\nshot a.png\nmouse 700 -5\ndown\nkey F1 #1\n");
  const std::vector<std::string> expected = {
      "key 1 3",          "key д а",      "mouse 120 340",    "mouse 120 340 left",
      "mouse 120 340 up", "mouse 700 -5", "mouse 639 0 left", "key F1 #1"};
  EXPECT_EQ(kit::session::InputTexts(commands), expected);
  EXPECT_EQ(kit::session::CountInputs(commands), expected.size());
}

TEST(Gallery, ACardSaysTheProgramItsVariantWhereTasksAreDrawnTheTimeAndTheInputs) {
  struct Case {
    std::string lines;
    std::string facts;
  };
  const Case cases[] = {
      {"key 3\n", "Ханойская башня, 00:00, 1 шаг"},
      {"key 3\nwait 61999\nkey 1 2\n", "Ханойская башня, 01:01, 2 шага"},
      {"key 3\nkey 1\nkey 2\nkey 3\nkey 1\nwait 600000\n", "Ханойская башня, 10:00, 5 шагов"},
  };
  for (const Case& c : cases) {
    const GalleryCard card = Card("# replay hanoi --seed 42\n" + c.lines);
    ASSERT_FALSE(card.refusal) << card.refusal->Message();
    EXPECT_EQ(kit::session::CardFacts(card), c.facts);
  }
  // Only a program whose tasks are drawn from the variant names it.
  EXPECT_EQ(kit::session::CardFacts(Card("# replay flowtrace --seed 42\nkey Enter\n")),
            "Блок-схемы, вариант 42, 00:00, 1 шаг");
  // The forms of the word for the number of inputs.
  for (const auto& [n, words] : std::vector<std::pair<size_t, std::string>>{
           {11, "11 шагов"}, {21, "21 шаг"}, {22, "22 шага"}, {112, "112 шагов"}, {101, "101 шаг"}}) {
    std::string lines;
    for (size_t i = 0; i < n; ++i) lines += "mouse 1 1\n";
    const GalleryCard card = kit::session::ReadGalleryCard("pupil.replay", "# replay plusminus --seed 3\n" + lines,
                                                           &replay::FindGalleryProgram);
    EXPECT_EQ(kit::session::CardFacts(card), "Плюс три, минус два, 00:00, " + words);
  }
}

TEST(Gallery, FilesThatAreNoSessionToShowAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string text;
    Refusal::Kind kind;
  };
  const Case cases[] = {
      {"a letter", "Dear teacher,\nhere is my work.\n", Refusal::kNotASession},
      {"a program this package does not have", "# replay chess --seed 1\nkey e\n", Refusal::kOtherProgram},
      {"cut inside a line", "# replay hanoi --seed 1\nkey 3\nwai", Refusal::kCutShort},
      {"a damaged line", "# replay hanoi --seed 1\nkey 3\nkey Banana\n", Refusal::kDamaged},
      {"bytes that are not UTF-8", "# replay hanoi --seed 1\nkey \xC3\x28\n", Refusal::kDamaged},
      {"waits of more than twelve hours", "# replay hanoi --seed 1\nwait 86400000\n", Refusal::kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GalleryCard card = Card(c.text);
    ASSERT_TRUE(card.refusal);
    EXPECT_EQ(card.refusal->kind, c.kind) << card.refusal->Message();
  }
  EXPECT_EQ(Card("# replay chess --seed 1\n").refusal->ScreenMessage(), "Это работа из другой программы: chess.");
}

// On a school server a link in one pupil's folder may point at another's work, even in a folder
// only the teacher may read: a card refuses every link, whatever it points at. The pupil's own
// window opens a linked file as the file it points to.
TEST(Gallery, ALinkIsARefusedCardButOpensInTheWindow) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gallery_links_" + std::to_string(::getpid()));
  fs::create_directories(dir / "olga");
  std::ofstream(dir / "olga" / "hanoi.replay") << "# replay hanoi --seed 1\nkey 3\n";
  fs::create_symlink(dir / "olga" / "hanoi.replay", dir / "ivan.replay");
  fs::create_symlink("olga/hanoi.replay", dir / "relative.replay");
  fs::create_symlink(dir / "olga", dir / "folder.replay");
  fs::create_symlink(dir / "missing.replay", dir / "dangling.replay");
  fs::create_symlink("/dev/zero", dir / "device.replay");
  const auto find = &replay::FindGalleryProgram;
  EXPECT_FALSE(kit::session::LoadGalleryCard("olga", (dir / "olga" / "hanoi.replay").string(), find).refusal);
  for (const char* link : {"ivan.replay", "relative.replay", "folder.replay", "dangling.replay", "device.replay"}) {
    SCOPED_TRACE(link);
    const GalleryCard card = kit::session::LoadGalleryCard(link, (dir / link).string(), find);
    ASSERT_TRUE(card.refusal);
    EXPECT_EQ(card.refusal->kind, Refusal::kLink) << card.refusal->Message();
    EXPECT_EQ(card.refusal->ScreenMessage(), "Это ссылка, а не файл.");
    EXPECT_NE(card.refusal->Message().find("symbolic link"), std::string::npos) << card.refusal->Message();
  }
  kit::session::SavedSession session;
  Refusal refusal;
  EXPECT_TRUE(kit::session::LoadSavedSession((dir / "ivan.replay").string(), "hanoi", session, refusal))
      << refusal.Message();
  fs::remove_all(dir);
}

// The bound on the program time an opened session may take holds for a card too, and is found by
// playing it: the card is refused, not shown half played.
TEST(Gallery, ASessionWhoseProgramRunsTooLongIsRefused) {
  const auto slow = [](std::string_view) {
    return kit::session::GalleryProgram{"Медленная", [] {
                                          for (;;) {
                                            kit::ReadKey();
                                            kit::Delay(59 * 60 * 1000);
                                          }
                                        }};
  };
  std::string text = "# replay slow --seed 1\n";
  for (int i = 0; i < 13; ++i) text += "key a\n";
  GalleryCard card = kit::session::ReadGalleryCard("slow.replay", text, slow);
  ASSERT_FALSE(card.refusal);
  kit::session::PlayGalleryCard(card);
  ASSERT_TRUE(card.refusal);
  EXPECT_EQ(card.refusal->kind, Refusal::kTooLong);
}

// A session within the bounds of an opened one whose play would take too long (each key redraws
// the whole screen) shows the picture where it was stopped, and says so in its details.
TEST(Gallery, ASessionThatWouldTakeTooLongToPlayIsShownWhereItWasStopped) {
  const auto heavy = [](std::string_view) {
    return kit::session::GalleryProgram{"Тяжёлая", [] {
                                          kit::InitGraph(0, 0, "");
                                          for (int n = 1;; ++n) {
                                            kit::ReadKey();
                                            kit::SetFillStyle(kit::CloseDotFill, n % 16);
                                            kit::Bar(0, 0, kit::GetMaxX(), kit::GetMaxY());
                                          }
                                        }};
  };
  // Half the pattern's rows are empty, each set eight pixels at a time.
  const uint64_t screen = uint64_t{kit::kScreenWidth} * kit::kScreenHeight;
  const size_t keys = static_cast<size_t>(kit::session::kMostPlayWork / (screen / 2)) + 100;
  std::string text = "# replay heavy --seed 1\n";
  for (size_t i = 0; i < keys; ++i) text += "key a\n";
  GalleryCard card = kit::session::ReadGalleryCard("heavy.replay", text, heavy);
  kit::session::PlayGalleryCard(card);
  ASSERT_FALSE(card.refusal);
  // Line L gave its key and the program had drawn the one before: key L - 2 (keys start at line 2);
  // the middle of the screen is a dot of the pattern.
  const int line = card.cutAtLine;
  ASSERT_GT(line, 2);
  EXPECT_LT(static_cast<size_t>(line), keys + 1);
  EXPECT_EQ(card.picture.At(320, 240), (line - 2) % 16);
  EXPECT_EQ(card.result.outcome, kit::session::Outcome::kUnfinished);
  EXPECT_EQ(card.result.details, kit::session::PlayedUpToNote(line));
  EXPECT_EQ(card.result.details, "показано до строки " + std::to_string(line) + ": дальше проигрывать слишком долго");
}

// The order the page takes from the module's keys as strings: the same as the replay tool's.
TEST(Gallery, CardsAreInTheOrderOfTheirNamesWithNumbersByValue) {
  const std::vector<std::string> ordered = {
      "9b", "10a", "Anna.replay",
      // Saves of the same second by their number: the first has none.
      "hanoi-20250131-142530.replay", "hanoi-20250131-142530-2.replay", "hanoi-20250131-142530-10.replay",
      "hanoi-20250131-142531.replay",
      // Pupils' saves by the pupil first, then the time.
      "hanoi-Ivanov-Petya-20250131-142535.replay", "hanoi-Ivanov-Petya-20250131-142535-2.replay",
      "hanoi-Sidorov-Kolya-20250131-142530.replay", "hanoi-notes.replay", "pupil1.replay", "pupil2.replay", "pupil010",
      "pupil10.replay", "pupil11", "pupil11/hanoi-20250131-142530.replay", "pupil11/hanoi-20250131-142530-3.replay",
      "Яна.replay"};
  for (size_t i = 0; i < ordered.size(); ++i) {
    const std::string key = kit::session::NameOrderKey(ordered[i]);
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f; })) << key;
    for (size_t j = 0; j < ordered.size(); ++j) {
      EXPECT_EQ(kit::session::NameBefore(ordered[i], ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
      EXPECT_EQ(key < kit::session::NameOrderKey(ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
    }
  }
}

// Watched at a pace, a session shows the pictures between its inputs too (a disc in the air), each
// the replay tool's picture at that time, and ends at its last picture; held, it stops there.
TEST(Player, APacedPlayShowsEachPictureAtItsTimeAndEndsAtTheLastOne) {
  const std::string text = "# replay hanoi --seed 5\nkey 3\nwait 300\nkey 1 2\nwait 2500\nkey 1 3\nwait 1000\n";
  kit::session::SavedSession session;
  Refusal refusal;
  ASSERT_TRUE(kit::session::ReadSavedSession(text, "hanoi", session, refusal)) << refusal.Message();
  kit::session::PacedPlay play(session);
  struct Seen {
    uint64_t at;
    size_t inputs;
    kit::Framebuffer screen;
  };
  std::vector<Seen> seen;
  const bool end = play.Play(replay::FindProgram("hanoi"), 0, [&](uint64_t now, const kit::Framebuffer& picture) {
    seen.push_back({now, play.InputsGiven(), picture});
    return now + 40;
  });
  EXPECT_TRUE(end);
  EXPECT_EQ(play.InputsGiven(), 3u);
  // Kept before the replay, which draws on the same screen.
  const kit::Framebuffer last = kit::Screen();
  EXPECT_TRUE(screen_test::SamePicture(last, ReplayPicture("hanoi", text, 5), "paced-end"));
  ASSERT_GT(seen.size(), 50u);
  // The first key comes once the program first waits: watched a millisecond at a time, the play is
  // first seen with it given at that time.
  uint64_t firstKeyAt = 0;
  kit::session::PacedPlay probe(session);
  probe.Play(replay::FindProgram("hanoi"), 0, [&](uint64_t now, const kit::Framebuffer&) -> uint64_t {
    firstKeyAt = now;
    if (probe.InputsGiven() > 0) throw 0;
    return now + 1;
  });
  // The glide of the first move, each picture as a replay snaps it at that time.
  int between = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    ASSERT_GT(seen[i].at, seen[i - 1].at);
    if (seen[i].inputs != 2 || seen[i].screen.pixels == seen.back().screen.pixels) continue;
    const uint64_t keyAt = firstKeyAt + 300;
    if (seen[i].at <= keyAt) continue;
    const std::string snap = "# replay hanoi --seed 5\nkey 3\nwait 300\nkey 1 2\nwait " +
                             std::to_string(seen[i].at + 1 - keyAt) + "\nsnap x.png\n";
    kit::HeadlessOptions options;
    options.seed = 5;
    const auto run = screen_test::RunScript(replay::FindProgram("hanoi"), snap, options);
    EXPECT_EQ(screen_test::CountDifferences(seen[i].screen, run.Shot("x.png")), 0) << "at " << seen[i].at;
    ++between;
  }
  EXPECT_GT(between, 3);

  // Held at 2 s, the play stops there with the inputs given by then.
  kit::session::PacedPlay held(session);
  EXPECT_FALSE(
      held.Play(replay::FindProgram("hanoi"), 2000, [](uint64_t, const kit::Framebuffer&) -> uint64_t { throw 0; }));
  EXPECT_GE(held.Now(), 2000u);
  EXPECT_LT(held.Now(), 2100u);
  EXPECT_EQ(held.InputsGiven(), 2u);
}

}  // namespace
