// The result panel, its flashing banner and the play-again question.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "kit/graphics/glyph_font.h"
#include "kit/text/text.h"
#include "programs/hanoi/large_glyphs.h"
#include "tests/hanoi/hanoi_fixture.h"

namespace {

using hanoi_test::CentredText;
using hanoi_test::ColourMismatches;
using hanoi_test::CounterShows;
using hanoi_test::Moves;
using hanoi_test::Play;
using screen_test::CountColour;
using screen_test::TextInk;

const std::vector<int> kSolution = {13, 12, 32, 13, 21, 23, 13};

TEST(ResultPanel, ShowsDiscsMovesAndSurplus) {
  struct Case {
    std::vector<int> moves;
    const char* count;
    const char* surplus;
  };
  const Case cases[] = {
      {kSolution, "7", "0"},
      {{12, 21, 13, 12, 32, 13, 21, 23, 13}, "9", "2"},
  };
  for (const Case& c : cases) {
    auto p = Play("key 3\n" + Moves(c.moves) + "wait 100\nshot s.png\n");
    const auto& s = p.run.Shot("s.png");
    EXPECT_EQ(ColourMismatches(s, CentredText(405, 415, 1, 14, "3"), 14, 380, 405, 430, 425), 0);
    EXPECT_EQ(ColourMismatches(s, CentredText(298, 430, 1, 14, c.count), 14, 270, 420, 315, 440), 0) << c.count;
    EXPECT_EQ(ColourMismatches(s, CentredText(492, 430, 1, 14, c.surplus), 14, 470, 420, 540, 440), 0) << c.count;
    EXPECT_GT(CountColour(s, 157, 407, 470, 433, 5), 0) << "magenta labels";
    EXPECT_EQ(CountColour(s, 50, 375, 589, 450, 8), 0);
    EXPECT_FALSE(p.run.result.programEnded);
  }
}

// The second line is one sentence: label, "-", count, ",", label, "-", surplus. The template's
// marks keep their cells, and after the comma the words go on with a small letter.
TEST(ResultPanel, SecondLineReadsAsOneSentence) {
  auto p = Play("key 3\n" + Moves(kSolution) + "wait 100\nshot s.png\n");
  const auto& s = p.run.Shot("s.png");
  const auto marks = CentredText(320, 430, 1, 5, "              -     ,                  - ");
  for (int x : {268, 316, 468}) {
    EXPECT_EQ(screen_test::CountDifferences(s, marks, x, 426, x + 7, 433), 0) << "mark at x " << x;
  }
  int first = 0;  // the glyph in the second label's first cell
  for (int n = 1; n <= 66 && first == 0; ++n) {
    const auto glyph = hanoi_test::Draw([n] { kit::DrawGlyph(n, 357, 426, 5); });
    if (screen_test::CountDifferences(s, glyph, 357, 426, 364, 433) == 0) first = n;
  }
  EXPECT_GE(first, 34) << "a small letter after the comma";
}

// The text stands somewhere in columns x1..x2 of the second line, in the colour and alone in it.
bool Reads(const kit::Framebuffer& s, const std::string& text, int colour, int x1, int x2) {
  for (int x = x1; x + 8 * static_cast<int>(text.size()) - 1 <= x2; ++x) {
    bool same = true;
    for (int py = 426; py <= 433 && same; ++py) {
      for (int px = x1; px <= x2 && same; ++px) same = (s.At(px, py) == colour) == TextInk(text, x, 426, px, py);
    }
    if (same) return true;
  }
  return false;
}

// The two figures of the second line, from a count of one digit to the largest: each reads as its
// number, every mark stays whole, and no figure comes within four blank columns of a mark or label.
TEST(ResultPanel, EveryFigureReadsClearOfTheMarks) {
  struct Case {
    uint16_t before;  // the count when the seven moves of the solution begin
    const char* count;
    const char* surplus;
  };
  const Case cases[] = {
      {0, "7", "0"},
      {92, "99", "92"},
      {999, "1006", "999"},
      {9993, "10000", "9993"},
      {10006, "10013", "10006"},
      {32762, "32769", "32762"},
      {65530, "65535", "65528"},  // stops at the largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    hanoi::Hanoi game;
    const auto run = screen_test::RunScript(
        [&game, &c] {
          game.StartGame();
          game.MoveCount = c.before;
          for (int move : kSolution) game.ExecuteMove(kit::IntToText(move));
        },
        "key 3\nwait 100\nshot s.png\n");
    const auto& s = run.Shot("s.png");
    EXPECT_TRUE(Reads(s, c.count, 14, 276, 340));
    EXPECT_TRUE(Reads(s, c.surplus, 14, 476, 589));
    // The dashes in their cells, and one comma after the count.
    for (int x : {268, 468}) {
      for (int py = 426; py <= 433; ++py) {
        for (int px = x; px < x + 8; ++px)
          ASSERT_EQ(s.At(px, py) == 5, TextInk("-", x, 426, px, py)) << px << "," << py;
      }
    }
    int commas = 0, commaX = 0;
    for (int x = 276; x <= 340; ++x) {
      bool comma = true;
      for (int py = 426; py <= 433 && comma; ++py) {
        for (int px = x; px < x + 8 && comma; ++px) comma = (s.At(px, py) == 5) == TextInk(",", x, 426, px, py);
      }
      if (comma) ++commas, commaX = x;
    }
    EXPECT_EQ(commas, 1);
    EXPECT_EQ(CountColour(s, commaX, 426, 356, 433, 14), 0) << "the comma after the count";
    int closest = 640;
    for (int y = 426; y <= 433; ++y) {
      for (int x = 50; x <= 589; ++x) {
        if (s.At(x, y) != 14) continue;
        for (int my = 426; my <= 433; ++my) {
          for (int mx = 50; mx <= 589; ++mx) {
            if (s.At(mx, my) == 5) closest = std::min(closest, std::abs(mx - x));
          }
        }
      }
    }
    EXPECT_GE(closest, 5);
  }
}

// The bottom strip, drawn again here from its own coordinates: the panel with the blue banner,
// in blue or light blue, then the question. The glyph texts' words are the program's and get a colour check only.
TEST(ResultPanel, StripAsDrawnStepByStep) {
  auto p =
      Play("key 3\n" + Moves({12, 21, 13, 12, 32, 13, 21, 23, 13}) + "wait 100\nshot panel.png\nkey x\nshot q.png\n");
  const auto& s = p.run.Shot("panel.png");
  const int bannerColour = CountColour(s, 237, 382, 412, 397, 9) > 0 ? 9 : 1;  // caught in either phase
  const auto panel = hanoi_test::Draw([bannerColour] {
    kit::SetTextJustify(1, 1);
    kit::SetColor(5);
    kit::OutTextXY(320, 430, "              -     ,                  - ");
    kit::SetColor(14);
    kit::OutTextXY(405, 415, "3");
    kit::OutTextXY(298, 430, "9");
    kit::OutTextXY(492, 430, "2");
    kit::SetTextStyle(0, 0, 2);
    hanoi::DrawBanner(bannerColour);
  });
  // Glyph rooms: the first line, and the two labels of the second.
  const int rooms[][4] = {{173, 411, 468, 418}, {157, 426, 260, 433}, {357, 426, 460, 433}};
  auto inRoom = [&](int x, int y) {
    for (const auto& r : rooms) {
      if (x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]) return true;
    }
    return false;
  };
  int differ = 0, glyphPixels = 0;
  for (int y = 375; y <= 450; ++y) {
    for (int x = 50; x <= 589; ++x) {
      if (s.At(x, y) == panel.At(x, y)) continue;
      if (inRoom(x, y) && s.At(x, y) == 5 && panel.At(x, y) == 0) {
        ++glyphPixels;
      } else {
        ++differ;
      }
    }
  }
  EXPECT_EQ(differ, 0) << screen_test::DescribeDifferences(s, panel);
  EXPECT_GT(glyphPixels, 0);
  for (const auto& r : rooms) EXPECT_GT(CountColour(s, r[0], r[1], r[2], r[3], 5), 0) << r[0] << "," << r[1];

  const auto question = hanoi_test::Draw([] {
    kit::SetTextStyle(0, 0, 2);
    kit::SetTextJustify(1, 1);
    hanoi::DrawQuestionGlyphs(1);
    kit::OutTextXY(320, 400, "   ? ( / )");
  });
  EXPECT_EQ(screen_test::CountDifferences(p.run.Shot("q.png"), question, 50, 375, 589, 450), 0)
      << screen_test::DescribeDifferences(p.run.Shot("q.png"), question);
}

TEST(ResultPanel, BannerAlternatesUntilAKey) {
  // Blue for 700 ms, light blue for 700 ms; the key is looked at only after a whole cycle.
  std::vector<hanoi_test::TimedStep> steps = {{{'3'}, {}}};
  for (size_t i = 0; i + 1 < kSolution.size(); ++i) {
    steps.push_back(
        {{static_cast<uint8_t>('0' + kSolution[i] / 10), static_cast<uint8_t>('0' + kSolution[i] % 10)}, {}});
  }
  steps.push_back({{'1', '3'}, {}});
  // The last move takes about two seconds; then the banner runs as no key comes.
  steps.back().shotsAfterMs = {2600, 3400, 4000, 4800};
  auto timed = hanoi_test::RunTimed(steps);
  ASSERT_EQ(timed->shots.size(), 4u);
  std::vector<int> blue, light;
  for (const auto& shot : timed->shots) {
    blue.push_back(CountColour(shot, 237, 382, 412, 397, 1));
    light.push_back(CountColour(shot, 237, 382, 412, 397, 9));
  }
  EXPECT_TRUE((blue[0] > 0) != (blue[1] > 0)) << "the colour changes within 800 ms";
  EXPECT_EQ(blue[0] > 0, blue[2] > 0) << "and comes back after 1.4 s";
  EXPECT_EQ(blue[1] > 0, blue[3] > 0);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ((blue[i] > 0) + (light[i] > 0), 1) << i;
}

TEST(ResultPanel, AnswerKeys) {
  struct Case {
    const char* keys;  // typed after the banner started
    int endChoice;     // 0: still asking
    bool ended;
  };
  const Case cases[] = {
      {"key д\n", 1, false},     {"key Д\n", 1, false},
      {"key L\n", 1, false},     {"key l\n", 1, false},
      {"key н\n", 2, true},      {"key Н\n", 2, true},
      {"key Y\n", 2, true},      {"key y\n", 2, true},
      {"key Enter\n", 0, false}, {"key Enter x\nkey y\n", 2, true},
  };
  for (const Case& c : cases) {
    auto p = Play("key 3\n" + Moves(kSolution) + "wait 100\n" + c.keys + "shot s.png\n");
    EXPECT_EQ(p.run.result.programEnded, c.ended) << c.keys;
    if (c.ended) {
      EXPECT_EQ(p.run.result.status, 0);
    } else if (c.endChoice == 1) {
      EXPECT_EQ(p.game.EndChoice, 0) << c.keys << ": a new game has begun";
      EXPECT_EQ(p.game.MoveCount, 0);
      EXPECT_GT(400 * 16 - CountColour(p.run.Shot("s.png"), 200, 400, 437, 415, 0), 0) << "the prompt is back";
    } else {
      EXPECT_EQ(p.game.EndChoice, 0) << c.keys;
      EXPECT_GT(CountColour(p.run.Shot("s.png"), 240, 392, 400, 408, 1), 0) << "the question waits";
    }
  }
}

TEST(ResultPanel, NewGameStartsOnACleanScreen) {
  auto p = Play("key 3\n" + Moves(kSolution) + "wait 100\nkey д\nkey 4\nshot s.png\n");
  EXPECT_EQ(p.game.DiscCount, 4);
  EXPECT_EQ(p.game.Pegs[1].Count, 4);
  EXPECT_EQ(p.game.Pegs[3].Count, 0);
  const auto& s = p.run.Shot("s.png");
  EXPECT_TRUE(CounterShows(s, "0"));
  EXPECT_EQ(s.At(480 - 36, 320), 0) << "the old tower is gone";
  EXPECT_EQ(s.At(160 - 48, 320), 4) << "the new bottom disc";
  EXPECT_EQ(CountColour(s, 50, 375, 589, 390, 1) + CountColour(s, 50, 375, 589, 390, 9), 0) << "no banner";
}

}  // namespace
