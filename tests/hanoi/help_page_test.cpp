// The help page: drawn over the pegs, closed by any key, the screen and the move left as they were.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/hanoi/hanoi_fixture.h"

namespace {

using hanoi_test::Moves;
using hanoi_test::Play;
using screen_test::CountColour;
using screen_test::CountDifferences;

// The moves 1 to 2 and 1 to 3 leave discs on all three pegs before the page opens, so the before
// and after pictures can differ wherever the page fails to put back a peg or a disc.
TEST(HelpPage, RestoresPegsAndDiscsPixelForPixel) {
  auto p = Play("key 4\n" + Moves({12, 13}) + "shot before.png\nkey F1\nshot page.png\nkey Space\nshot after.png\n");
  const auto& page = p.run.Shot("page.png");
  EXPECT_EQ(page.At(320, 72), 1) << "blue frame";
  EXPECT_EQ(page.At(539, 200), 1);
  EXPECT_EQ(page.At(102, 200), 1);
  EXPECT_EQ(page.At(320, 75), 8) << "dark grey page";
  EXPECT_EQ(page.At(110, 350), 8);
  // Red is the pegs' colour, so a single red pixel in the page's rectangle would be a peg showing
  // through.
  EXPECT_EQ(CountColour(page, 100, 70, 540, 360, 4), 0) << "the pegs are covered";
  // Rows in their colours: paragraphs green, items and key explanations cyan, key names light
  // grey, separators brown.
  EXPECT_GT(CountColour(page, 104, 86, 536, 123, 2), 0);
  EXPECT_GT(CountColour(page, 170, 135, 470, 152, 3), 0);
  EXPECT_GT(CountColour(page, 300, 161, 340, 168, 6), 0);
  EXPECT_GT(CountColour(page, 280, 226, 360, 233, 7), 0);
  EXPECT_GT(CountColour(page, 120, 246, 520, 253, 3), 0);
  EXPECT_GT(CountColour(page, 300, 321, 340, 328, 6), 0);
  EXPECT_EQ(CountDifferences(p.run.Shot("before.png"), p.run.Shot("after.png")), 0)
      << screen_test::DescribeDifferences(p.run.Shot("before.png"), p.run.Shot("after.png"));
  EXPECT_FALSE(p.run.result.programEnded);
  EXPECT_EQ(p.game.HelpImage.image, nullptr) << "the saved rectangle is released";
  // The key that closed the page, here Space, stays in LastKey.
  EXPECT_EQ(p.game.LastKey, ' ');
}

// Each key gets a game of its own. The move 1 to 2 typed after closing must land on peg 2, which
// shows that the closing key neither ended the game nor was taken as part of a move.
TEST(HelpPage, EscAndF1OnlyCloseIt) {
  for (const char* key : {"Esc", "F1", "Enter"}) {
    auto p = Play(std::string("key 3\nkey F1\nkey ") + key + "\nshot s.png\nkey 1 2\nshot moved.png\n");
    EXPECT_FALSE(p.run.result.programEnded) << key;
    // The rectangle ends at y 360, above the boxes at the bottom, which are dark grey as well;
    // within it that colour can only be a remnant of the page.
    EXPECT_EQ(CountColour(p.run.Shot("s.png"), 100, 70, 540, 360, 8), 0) << key;
    EXPECT_EQ(p.game.Pegs[2].Count, 1) << key << ": the game goes on";
  }
}

// The page opens between the two digits of a move. The closing key must not count as a digit, and
// the 3 typed afterwards has to join the 1 typed before the page.
TEST(HelpPage, HalfMoveSurvivesAndCompletes) {
  auto p = Play("key 3\nkey 1\nkey F1\nkey a\nshot s.png\nkey 3\nshot moved.png\n");
  EXPECT_GT(CountColour(p.run.Shot("s.png"), 297, 393, 343, 420, 7), 0) << "1 still in the move box";
  EXPECT_EQ(p.game.Pegs[3].Count, 1);
}

TEST(HelpPage, HelpBoxClickOpensItAndKeepsTheMainSettings) {
  auto p = Play("key 3\nmouse 160 400\ndown\nup\nshot page.png\nkey x\nkey 1\nshot s.png\n");
  EXPECT_EQ(p.run.Shot("page.png").At(320, 75), 8);
  // The move text after the page is still drawn in 16-pixel characters.
  const auto digit = hanoi_test::Draw([] {
    kit::SetTextStyle(0, 0, 2);
    kit::SetColor(7);
    kit::OutTextXY(306, 400, "1");
  });
  // If the page's 8-pixel text size were still set, the digit would come out smaller than the
  // reference and its light grey pixels would not match.
  EXPECT_EQ(hanoi_test::ColourMismatches(p.run.Shot("s.png"), digit, 7, 297, 393, 343, 420), 0);
}

}  // namespace

namespace {

// The page's plain texts where they must stand, and the room each row leaves to its glyph texts.
struct PlainRow {
  // For a centred row y is the middle of the characters, for a leftTop row their top edge.
  int y, colour;
  std::string text;
  int x;  // centre, or the top-left of the numbered items
  bool leftTop;
  // Each entry is the top-left pixel of a run of glyphs and its length in cells of 8 by 8 pixels.
  std::vector<std::array<int, 3>> glyphs;  // x, y, cells
};

// Lays marks over a row of blanks. Each mark replaces as many blanks as it has characters, so the
// row keeps its width and its centring as long as the marks fit: "Help" with its quotes at cell 19
// fills cells 19 to 24, just before the bracket at 25.
std::string Template(int cells, const std::vector<std::pair<int, std::string>>& marks) {
  std::string s(static_cast<size_t>(cells), ' ');
  for (const auto& [cell, text] : marks) s.replace(static_cast<size_t>(cell), text.size(), text);
  return s;
}

// Blanks count here, trailing ones too: in a centred row, dropping one shifts every mark by 4
// pixels.
std::vector<PlainRow> PlainRows() {
  return {
      {90, 2, Template(48, {{0, "\""}, {16, "\""}, {18, "-"}, {47, ","}}), 320, false, {{137, 86, 15}, {289, 86, 27}}},
      {100, 2, "                     ,                    ,     -", 320, false, {{125, 96, 21}, {309, 96, 25}}},
      {110, 2, "                 1             2     3,         ", 320, false, {{129, 106, 30}, {393, 106, 15}}},
      {120, 2, "                 :", 320, false, {{249, 116, 17}}},
      {135, 3, "1", 170, true, {{170, 135, 32}}},
      {145, 3, "2.", 170, true, {{194, 145, 36}}},
      {165, 6, "* * *", 320, false, {}},
      {180, 2, ".", 462, false, {{129, 176, 27}, {353, 176, 20}}},
      {190, 2, "                          1             2,      ", 320, false, {{129, 186, 25}, {353, 186, 20}}},
      {200, 2, "               1   2,                           ", 320, false, {{129, 196, 18}, {305, 196, 26}}},
      {210, 2, "           1,                  2.", 320, false, {{189, 206, 30}}},
      {230, 7, "BackSpace", 320, false, {}},
      {240, 3, "(                  )", 320, false, {{249, 236, 18}}},
      {250, 3, "(                                               )", 320, false, {{133, 246, 21}, {309, 246, 25}}},
      {270, 7, "Esc", 320, false, {}},
      {280, 3, "(                  )", 320, false, {{249, 276, 18}}},
      {300, 7, "F1", 320, false, {}},
      {310,
       3,
       Template(36, {{0, "("}, {19, "\"Help\""}, {25, ")"}, {27, "-"}, {35, ";"}}),
       320,
       false,
       {{185, 306, 34}}},
      {325, 6, "* * *", 320, false, {}},
  };
}

// Every plain character stands untouched in its own cell, and every other mark of the page is a
// glyph of its row's colour inside the room its row leaves.
TEST(HelpPage, GlyphTextsFillOnlyTheBlanksOfTheirRows) {
  auto p = Play("key 3\nkey F1\nshot page.png\n");
  const auto& page = p.run.Shot("page.png");
  const auto rows = PlainRows();
  // The reference holds the grey page and the plain characters only, so whatever else the real
  // page shows differs from it.
  const auto plain = hanoi_test::Draw([&] {
    kit::SetFillStyle(1, 8);
    kit::Bar(100, 70, 540, 360);
    kit::SetTextStyle(0, 0, 1);
    for (const PlainRow& r : rows) {
      kit::SetTextJustify(r.leftTop ? kit::LeftText : kit::CenterText, r.leftTop ? kit::TopText : kit::CenterText);
      kit::SetColor(r.colour);
      kit::OutTextXY(r.x, r.y, kit::Text::FromBytes(r.text));
    }
  });
  std::vector<int> owner(640 * 480, -1);  // the row whose glyphs may draw at a pixel
  for (size_t i = 0; i < rows.size(); ++i) {
    const PlainRow& r = rows[i];
    // A centred row starts 4 pixels left of its centre for each character, being half of 8: 48
    // characters around 320 start at 128.
    const int left = r.leftTop ? r.x : r.x - 4 * static_cast<int>(r.text.size());
    const int top = r.leftTop ? r.y : r.y - 4;
    for (size_t c = 0; c < r.text.size(); ++c) {
      if (r.text[c] == ' ') continue;
      const int x0 = left + 8 * static_cast<int>(c);
      // A glyph room may reach into a mark's cell: in the row at 120 the room ends at x 384, where
      // the colon's cell begins. This comparison catches a glyph drawn there, even one in the
      // row's own colour.
      EXPECT_EQ(screen_test::CountDifferences(page, plain, x0, top, x0 + 7, top + 7), 0)
          << "row " << r.y << ": '" << r.text[c] << "' at x " << x0 << " is not alone in its cell";
    }
    for (const auto& g : r.glyphs) {
      for (int y = g[1]; y < g[1] + 8; ++y) {
        // Where rooms overlap, the later row takes the pixel.
        for (int x = g[0]; x < g[0] + 8 * g[2]; ++x) owner[static_cast<size_t>(y * 640 + x)] = static_cast<int>(i);
      }
    }
  }
  int stray = 0;
  // The scan stays three pixels inside the page's edges, because the blue frame is not in the
  // reference.
  for (int y = 73; y <= 357; ++y) {
    for (int x = 103; x <= 537; ++x) {
      if (page.At(x, y) == plain.At(x, y)) continue;
      const int row = owner[static_cast<size_t>(y * 640 + x)];
      // A differing pixel passes only if a row's room holds it and it has that row's colour.
      if (row < 0 || page.At(x, y) != rows[static_cast<size_t>(row)].colour) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << "marks outside the glyph rooms or in another colour";
}

}  // namespace
