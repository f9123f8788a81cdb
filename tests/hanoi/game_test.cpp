// Start of a game, the disc-count prompt, the main loop's keys and hot areas, the graphics failure.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "programs/hanoi/large_glyphs.h"
#include "tests/hanoi/hanoi_fixture.h"
#include "tools/replay/png.h"

namespace {

using hanoi_test::CounterShows;
using hanoi_test::Play;
using screen_test::CountColour;

TEST(StartGame, PromptTakesOnlyThreeToSeven) {
  auto p = Play("key 2 9 a Enter\nwait 200\nshot prompt.png\nkey 7\nshot start.png\n");
  const auto& prompt = p.run.Shot("prompt.png");
  EXPECT_EQ(CountColour(prompt, 60, 150, 580, 330, 7), 0) << "no disc before a valid key";
  EXPECT_GT(238 * 14 - CountColour(prompt, 200, 400, 437, 413, 0), 0) << "the prompt is shown";

  EXPECT_EQ(p.game.DiscCount, 7);
  const auto& s = p.run.Shot("start.png");
  // The bottom disc spans 76..244 on y 312..328, the top one 148..172 on y 210..226.
  EXPECT_EQ(s.At(76, 320), 7);
  EXPECT_EQ(s.At(244, 312), 7);
  EXPECT_EQ(s.At(75, 320), 0);
  EXPECT_EQ(s.At(245, 320), 0);
  EXPECT_EQ(s.At(148, 210), 1);
  EXPECT_EQ(s.At(160, 209), 4) << "the peg above the discs";
  // The prompt was erased by drawing it in colour 0; the move box now covers part of its place.
  EXPECT_EQ(CountColour(s, 200, 400, 292, 415, 0), 93 * 16);
  EXPECT_EQ(CountColour(s, 348, 400, 437, 415, 0), 90 * 16);
  // Title green, pegs and base red, the three boxes dark grey in red frames, the counter at 0.
  EXPECT_EQ(s.At(200, 22), 2);
  EXPECT_EQ(s.At(320, 200), 4);
  EXPECT_EQ(s.At(600, 330), 0);
  EXPECT_EQ(s.At(599, 330), 4);
  for (int x : {297, 137, 457}) {
    EXPECT_EQ(s.At(x + 10, 396), 8);
    EXPECT_EQ(s.At(x - 3, 410), 4);
    EXPECT_EQ(s.At(x + 50, 410), 4);
  }
  EXPECT_TRUE(CounterShows(s, "0"));
  // Every disc picture is the disc itself, taken where it stands.
  for (int d = 1; d <= 7; ++d) {
    const auto& image = *p.game.DiscImages[static_cast<size_t>(d)].image;
    EXPECT_EQ(image.width, 24 * d + 1);
    EXPECT_EQ(image.height, 17);
    EXPECT_EQ(CountColour(s, 160 - 12 * d, 312 - 17 * (7 - d), 160 + 12 * d, 328 - 17 * (7 - d), d), image.width * 17);
  }
  EXPECT_EQ(p.game.Pegs[1].Count, 7);
  EXPECT_EQ(p.game.Pegs[1].Top(), '1');
}

// The whole start screen, drawn again here in its order from its own coordinates: only the
// counter's label (its words are the program's) is left to a colour check.
TEST(StartGame, WholeScreenAsDrawnStepByStep) {
  for (int n : {3, 5, 7}) {
    auto p = Play("key " + std::to_string(n) + "\nshot s.png\n");
    const auto reference = hanoi_test::Draw([n] {
      kit::SetTextStyle(0, 0, 2);
      hanoi::DrawTitle(2);
      kit::SetColor(4);
      kit::SetLineStyle(0, 0, 3);
      for (int x : {160, 320, 480}) kit::Line(x, 160, x, 330);
      kit::Line(40, 330, 599, 330);
      kit::SetColor(2);
      kit::OutTextXY(155, 343, "1");
      kit::OutTextXY(315, 343, "2");
      kit::OutTextXY(475, 343, "3");
      for (int d = 1; d <= n; ++d) {
        kit::SetFillStyle(1, d);
        kit::Bar(160 - 12 * d, 312 - 17 * (n - d), 160 + 12 * d, 328 - 17 * (n - d));
      }
      for (int x : {297, 137, 457}) {
        kit::SetFillStyle(1, 8);
        kit::Bar(x - 2, 393, x + 48, 420);
        kit::SetColor(4);
        kit::Line(x - 3, 391, x + 49, 391);
        kit::Line(x + 49, 390, x + 49, 422);
        kit::Line(x + 49, 422, x - 3, 422);
        kit::Line(x - 3, 422, x - 3, 391);
      }
      kit::SetTextStyle(0, 0, 1);
      kit::SetColor(3);
      kit::OutTextXY(144, 432, "Help");
      kit::SetTextStyle(0, 0, 2);
      kit::SetColor(1);
      kit::OutTextXY(147, 400, "F1");
      kit::SetTextJustify(1, 1);
      kit::OutTextXY(480, 408, "0");
    });
    const auto& s = p.run.Shot("s.png");
    const int differ = screen_test::CountDifferences(s, reference, 0, 0, 639, 431) +
                       screen_test::CountDifferences(s, reference, 0, 432, 463, 439) +
                       screen_test::CountDifferences(s, reference, 0, 440, 639, 479);
    EXPECT_EQ(differ, 0) << n << " discs: " << screen_test::DescribeDifferences(s, reference);
    const int label = CountColour(s, 464, 432, 639, 439, 3);
    EXPECT_GT(label, 0) << "the counter's label, cyan";
    EXPECT_EQ(label + CountColour(s, 464, 432, 639, 439, 0), 176 * 8) << "and nothing else beside it";
  }
}

TEST(StartGame, PromptColourSequenceRepeatsOnEveryRun) {
  auto a = Play("wait 500\nshot a.png\n");
  auto b = Play("wait 500\nshot b.png\n");
  EXPECT_EQ(screen_test::CountDifferences(a.run.Shot("a.png"), b.run.Shot("b.png")), 0);
  EXPECT_GE(a.game.PromptColour, 1);
  EXPECT_LE(a.game.PromptColour, 9);
}

TEST(MainLoop, KeysBuildTheMoveText) {
  struct Case {
    const char* keys;
    const char* moveText;
    int16_t peg1;
  };
  const Case cases[] = {
      {"key 1\n", "1", 3},
      {"key 1 1\n", "1", 3},             // the repeat is dropped
      {"key 1 Backspace\n", "", 3},      // cleared
      {"key 1 Backspace 2 1\n", "", 3},  // 2->1 from an empty peg: nothing moves
      {"key 1 1 3\n", "", 2},            // 1->3
      {"key 2 x 3\n", "", 3},            // other keys are ignored; 2->3 from an empty peg
  };
  for (const Case& c : cases) {
    auto p = Play(std::string("key 3\n") + c.keys + "shot s.png\n");
    EXPECT_EQ(p.game.MoveText.bytes(), c.moveText) << c.keys;
    EXPECT_EQ(p.game.Pegs[1].Count, c.peg1) << c.keys;
    const int shownDigits = CountColour(p.run.Shot("s.png"), 297, 393, 343, 420, 7);
    EXPECT_EQ(shownDigits > 0, std::string(c.moveText).size() > 0) << c.keys;
  }
}

TEST(MainLoop, EscEndsTheProgramAndReleasesThePictures) {
  const long before = kit::SavedImage::LiveCount();
  auto p = Play("key 5\nkey Esc\n");
  EXPECT_TRUE(p.run.result.programEnded);
  EXPECT_EQ(p.run.result.status, 0);
  EXPECT_EQ(kit::SavedImage::LiveCount(), before) << "every disc picture is released on Esc";
}

// Clicks: press, let a little time pass, release, as a hand does.
std::string Click(int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\ndown\nwait 30\nup\n";
}

// Every click area takes its bounds inclusively: a click on each of its corners acts, and one a
// pixel beyond a corner, across or up and down, does not.
TEST(MainLoop, ClickAreasReachToTheirCornersAndNoFurther) {
  using Acted = std::function<bool(const hanoi_test::Played&)>;
  const auto peg = [](const char* digit) -> Acted {
    return [digit](const hanoi_test::Played& p) { return p.game.MoveText.bytes() == digit; };
  };
  struct Area {
    const char* name;
    int x1, x2, y1, y2;
    std::string before;  // input before the click
    Acted acted;
  };
  const Area areas[] = {
      {"peg 1", 110, 210, 160, 330, "", peg("1")},
      {"peg 2", 270, 370, 160, 330, "", peg("2")},
      {"peg 3", 430, 530, 160, 330, "", peg("3")},
      {"the move box", 295, 345, 391, 422, "key 2\n",
       [](const hanoi_test::Played& p) { return p.game.MoveText.empty(); }},
      {"the help box", 137, 183, 393, 420, "",
       [](const hanoi_test::Played& p) { return p.run.Shot("s.png").At(320, 75) == 8; }},
  };
  for (const Area& a : areas) {
    for (const int x : {a.x1, a.x2}) {
      for (const int y : {a.y1, a.y2}) {
        const int across = x == a.x1 ? x - 1 : x + 1;
        const int upOrDown = y == a.y1 ? y - 1 : y + 1;
        EXPECT_TRUE(a.acted(Play("key 3\n" + a.before + Click(x, y) + "shot s.png\n")))
            << a.name << " " << x << "," << y;
        EXPECT_FALSE(a.acted(Play("key 3\n" + a.before + Click(across, y) + "shot s.png\n")))
            << a.name << " " << across << "," << y;
        EXPECT_FALSE(a.acted(Play("key 3\n" + a.before + Click(x, upOrDown) + "shot s.png\n")))
            << a.name << " " << x << "," << upOrDown;
      }
    }
  }
}

TEST(MainLoop, ClicksMoveADisc) {
  auto p = Play("key 3\n" + Click(160, 300) + Click(160, 300) + "shot half.png\n" + Click(480, 250) +
                "wait 3000\nshot moved.png\n");
  EXPECT_GT(CountColour(p.run.Shot("half.png"), 297, 393, 343, 420, 7), 0) << "1 in the move box";
  EXPECT_EQ(p.game.Pegs[1].Count, 2);
  EXPECT_EQ(p.game.Pegs[3].Count, 1);
  EXPECT_EQ(p.game.MoveCount, 1);
  EXPECT_TRUE(p.game.MoveText.empty());
  EXPECT_EQ(p.run.Shot("moved.png").At(480, 320), 1) << "the small disc on peg 3's base";
}

TEST(MainLoop, HeldButtonOnTheTargetStartsTheNextMove) {
  // The button stays down on peg 3 through the whole animation and after it.
  auto p = Play("key 3\nmouse 160 300\ndown\nup\nmouse 480 250\ndown\nshot s.png\nshot t.png\n");
  EXPECT_EQ(p.game.Pegs[3].Count, 1);
  EXPECT_EQ(p.game.MoveText.bytes(), "3");
}

TEST(MainLoop, MoveBoxClickClearsAHalfMove) {
  auto p = Play("key 3\nkey 2\n" + Click(295, 391) + "shot s.png\n");
  EXPECT_TRUE(p.game.MoveText.empty());
  EXPECT_EQ(CountColour(p.run.Shot("s.png"), 297, 393, 343, 420, 8), 47 * 28);
}

TEST(MainLoop, NoMouseMeansKeysAlone) {
  auto p = Play("key 3\n" + Click(160, 300) + "key 1 2\nwait 3000\nshot s.png\n", {.mouse = false});
  EXPECT_EQ(p.game.Pegs[2].Count, 1);
  EXPECT_EQ(p.game.MoveCount, 1);
}

TEST(MainLoop, PointerIsPlacedAwayAndHiddenWhileDrawing) {
  // A move, a refused move, the help page: hidden during the animation and the page, shown after.
  auto t = hanoi_test::RunTimed(
      {{{'3'}, {}}, {{'1', '2'}, {500}}, {{'1', '2'}, {}}, {{0, 59}, {}}, {{'x'}, {}}, {{'1'}, {}}});
  ASSERT_EQ(t->pointerShown.size(), 1u);
  EXPECT_FALSE(t->pointerShown[0]) << "hidden while the disc moves";
  EXPECT_TRUE(t->pointerShownAtEnd);
  EXPECT_EQ(t->pointerAtEnd.x, 320);
  EXPECT_EQ(t->pointerAtEnd.y, 80);
  EXPECT_EQ(t->game.MoveText.bytes(), "1");
}

TEST(GraphicsFailure, NoDisplayWritesTheMessageAndEndsWithZero) {
  auto p = Play("", {.display = false});
  EXPECT_TRUE(p.run.result.programEnded);
  EXPECT_EQ(p.run.result.status, 0);
  EXPECT_EQ(p.run.result.console.rfind("Graphics Error", 0), 0u) << p.run.result.console;
  EXPECT_GT(p.run.result.console.size(), std::string("Graphics Error\n").size()) << "the platform's reason follows";
  EXPECT_EQ(p.run.result.console.back(), '\n');
}

}  // namespace

namespace {

using hanoi_test::Play;

// The README's picture comes from this script; the committed picture must still be what it makes.
TEST(ReadmeScreen, ScriptMakesTheCommittedPicture) {
  std::ifstream in(std::string(REPO_DIR) + "/docs/screens/hanoi.replay");
  ASSERT_TRUE(in.good());
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto p = Play(script);
  EXPECT_EQ(p.run.result.status, 0);
  EXPECT_EQ(p.game.MoveCount, 8);
  kit::Framebuffer committed;
  std::string error;
  ASSERT_TRUE(replay::ReadPng(std::string(REPO_DIR) + "/docs/screens/hanoi.png", committed, error)) << error;
  // All but the counter's label, whose letters come from the shared glyph font.
  const auto& now = p.run.result.screen;
  const int changed = screen_test::CountDifferences(now, committed, 0, 0, 639, 429) +
                      screen_test::CountDifferences(now, committed, 0, 430, 459, 441) +
                      screen_test::CountDifferences(now, committed, 0, 442, 639, 479);
  EXPECT_EQ(changed, 0)
      << "make it again: build/tools/replay/replay hanoi docs/screens/hanoi.replay --out docs/screens/hanoi.png";
}

}  // namespace
