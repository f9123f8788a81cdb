// The start screen: borders, fills, frames and where the texts go.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "gridpaint_fixture.h"
#include "programs/gridpaint/texts.h"

namespace {

using gridpaint_test::CellPlace;
using gridpaint_test::FrameIs;
using gridpaint_test::FrameIsGrey;
using gridpaint_test::PlaceOf;
using screen_test::CountColour;

class StartScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new gridpaint_test::PainterRun(gridpaint_test::RunKeys("shot start.png\n")); }
  static void TearDownTestSuite() { delete run_; }
  static const kit::Framebuffer& Start() { return run_->Shot("start.png"); }
  static gridpaint_test::PainterRun* run_;
};
gridpaint_test::PainterRun* StartScreen::run_ = nullptr;

TEST_F(StartScreen, BackgroundIsWideBlueDotsAndGridIsEmpty) {
  const auto& f = Start();
  // Wide dots tile from the screen's origin: a dot at (0,0) and (4,2), nothing between.
  EXPECT_EQ(f.At(0, 0), 1);
  EXPECT_EQ(f.At(4, 2), 1);
  EXPECT_EQ(f.At(1, 0), 0);
  EXPECT_EQ(f.At(0, 1), 0);
  for (int column = 1; column <= 15; ++column) {
    for (int row = 1; row <= 15; ++row) {
      EXPECT_EQ(gridpaint_test::SquareCount(f, column, row, 0), gridpaint_test::kSquareArea) << column << "," << row;
    }
  }
}

TEST_F(StartScreen, GridLinesAreGreyInsideARedFrame) {
  const auto& f = Start();
  for (int k = 0; k <= 15; ++k) {
    const int p = 30 + 20 * k;
    EXPECT_EQ(CountColour(f, p, 70, p, 370, 8), 301) << "column line " << k;
    EXPECT_EQ(CountColour(f, 30, p + 40, 330, p + 40, 8), 301) << "row line " << k;
  }
  EXPECT_EQ(CountColour(f, 28, 68, 332, 68, 4), 305);
  EXPECT_EQ(CountColour(f, 28, 372, 332, 372, 4), 305);
  EXPECT_EQ(CountColour(f, 28, 68, 28, 372, 4), 305);
  EXPECT_EQ(CountColour(f, 332, 68, 332, 372, 4), 305);
}

TEST_F(StartScreen, ProgramRowsAreGreyFramesFilledWithCloseDots) {
  const auto& f = Start();
  struct Row {
    int left, top, right;
  };
  for (const Row& r :
       {Row{340, 70, 620}, Row{340, 147, 620}, Row{340, 225, 620}, Row{340, 303, 620}, Row{10, 381, 620}}) {
    SCOPED_TRACE(r.top);
    EXPECT_EQ(CountColour(f, r.left, r.top, r.right, r.top, 8), r.right - r.left + 1);
    // The cursor frame on cell 1 lies over part of the first row's lines.
    auto lines = [&](int x1, int y1, int x2, int y2) {
      return CountColour(f, x1, y1, x2, y2, 8) + CountColour(f, x1, y1, x2, y2, 13);
    };
    EXPECT_EQ(lines(r.left, r.top + 60, r.right, r.top + 60), r.right - r.left + 1);
    EXPECT_EQ(CountColour(f, r.left, r.top, r.left, r.top + 60, 8), 61);
    EXPECT_EQ(CountColour(f, r.right, r.top, r.right, r.top + 60, 8), 61);
    // Separators between the three sub-cells of the label column.
    EXPECT_EQ(lines(r.left, r.top + 20, r.left + 70, r.top + 20), 71);
    EXPECT_EQ(lines(r.left, r.top + 40, r.left + 70, r.top + 40), 71);
  }
  // Close dots: every fourth pixel of every other line, shifted by two on alternate dotted lines.
  EXPECT_EQ(f.At(344, 72), 1);
  EXPECT_EQ(f.At(345, 72), 0);
  EXPECT_EQ(f.At(346, 74), 1);
  EXPECT_EQ(f.At(344, 73), 0);
  // Inside a command sub-cell, away from any text.
  EXPECT_EQ(f.At(448, 128), 1);
  EXPECT_EQ(f.At(450, 126), 1);
}

TEST_F(StartScreen, CursorIsOnCellOneAndEveryOtherCellIsGrey) {
  const auto& f = Start();
  EXPECT_TRUE(FrameIs(f, PlaceOf(1), 13));
  for (int n = 2; n <= 46; ++n) EXPECT_TRUE(FrameIsGrey(f, PlaceOf(n))) << n;
  EXPECT_EQ(run_->painter.CursorX, 410);
  EXPECT_EQ(run_->painter.CursorY, 90);
  EXPECT_EQ(run_->painter.CursorCell, 1);
}

TEST_F(StartScreen, LegendBoxesAndKeyStrip) {
  const auto& f = Start();
  struct Box {
    int x, colour;
  };
  for (const Box& b : {Box{40, 14}, Box{200, 2}, Box{360, 4}, Box{520, 1}}) {
    // An 18x15 box of the colour with its key name in black.
    const int coloured = CountColour(f, b.x, 450, b.x + 17, 464, b.colour);
    const int black = CountColour(f, b.x, 450, b.x + 17, 464, 0);
    EXPECT_EQ(coloured + black, 18 * 15) << b.x;
    EXPECT_GT(black, 10) << b.x;
    EXPECT_EQ(f.At(b.x, 450), b.colour);
    EXPECT_EQ(f.At(b.x + 17, 464), b.colour);
    EXPECT_GT(CountColour(f, b.x + 20, 454, b.x + 150, 461, 7), 0) << "colour name at " << b.x + 20;
  }
  EXPECT_EQ(CountColour(f, 18, 29, 622, 29, 8), 605);
  EXPECT_EQ(CountColour(f, 18, 47, 622, 47, 8), 605);
  EXPECT_EQ(CountColour(f, 19, 30, 25, 46, 0), 7 * 17);
  EXPECT_EQ(f.At(620, 46), 0);
}

// Each text lands where it belongs, in its colour.
TEST_F(StartScreen, TextsAreInPlace) {
  struct Spot {
    const char* what;
    int x1, y1, x2, y2, colour;
  };
  const Spot spots[] = {
      {"title", 155, 10, 442, 17, 4},
      {"number after the title", 450, 10, 457, 17, 4},
      {"row number 1", 18, 77, 25, 84, 7},
      {"row number 15", 10, 357, 25, 364, 7},
      {"column letter A", 37, 57, 44, 64, 7},
      {"column letter O", 317, 57, 324, 64, 7},
      {"label of row 1", 351, 77, 400, 84, 2},
      {"label of row 5, square", 21, 428, 76, 435, 2},
      {"cell number 1", 423, 77, 430, 84, 2},
      {"cell number 46", 599, 388, 614, 395, 2},
      {"key strip, Enter", 26, 35, 60, 42, 5},
      {"key strip, Esc", 479, 35, 500, 42, 5},
      // The first hint's leading "F" is drawn before any glyph, in the magenta the key strip left.
      {"first hint F", 350, 55, 357, 62, 5},
      {"hint 1", 358, 55, 365, 62, 1},
      {"second hint F", 447, 55, 454, 62, 1},
      {"third hint", 544, 55, 565, 62, 1},
  };
  // Pixels of the colour that the blue wide dots of the background would not have put there.
  auto drawn = [](const kit::Framebuffer& f, const Spot& s) {
    int n = 0;
    for (int y = s.y1; y <= s.y2; ++y) {
      for (int x = s.x1; x <= s.x2; ++x) {
        const int row = y & 7;
        const bool dot = (row == 0 || row == 4) ? (x & 7) == 0 : (row == 2 || row == 6) && (x & 7) == 4;
        n += f.At(x, y) == s.colour && !(s.colour == 1 && dot) ? 1 : 0;
      }
    }
    return n;
  };
  for (const Spot& s : spots) EXPECT_GT(drawn(Start(), s), 0) << s.what;
  // The F of the first hint has no blue of its own; the later ones have no magenta.
  EXPECT_EQ(drawn(Start(), {"first hint F in blue", 350, 55, 357, 62, 1}), 0);
  EXPECT_EQ(CountColour(Start(), 447, 55, 454, 62, 5), 0);
  EXPECT_EQ(CountColour(Start(), 544, 55, 551, 62, 5), 0);
}

// The plain texts of the built-in font, each at its exact point and in its colour.
TEST_F(StartScreen, PlainTextsSitOnTheirPoints) {
  const auto& f = Start();
  using gridpaint_test::TextMisses;
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNO";
  for (int k = 1; k <= 15; ++k) {
    const std::string number = std::to_string(k);
    EXPECT_EQ(TextMisses(f, k <= 9 ? 18 : 10, 57 + 20 * k, number, 7), 0) << "row " << k;
    EXPECT_EQ(TextMisses(f, 17 + 20 * k, 57, kLetters.substr(k - 1, 1), 7), 0) << "column " << k;
  }
  for (int n = 1; n <= 46; ++n) {
    const CellPlace p = PlaceOf(n);
    EXPECT_EQ(TextMisses(f, p.x + (n < 10 ? 13 : 9), p.y - 13, std::to_string(n), 2), 0) << "cell " << n;
  }
  EXPECT_EQ(TextMisses(f, 450, 10, "2", 4), 0);
  struct Key {
    int x;
    const char* name;
  };
  for (const Key& k : {Key{40, "F5"}, Key{200, "F6"}, Key{360, "F7"}, Key{520, "F8"}}) {
    EXPECT_EQ(TextMisses(f, k.x + 2, 454, k.name, 0), 0) << k.name;
  }
  // The hints: "F" as a literal of the glyph text, "1" drawn over its second cell.
  EXPECT_EQ(TextMisses(f, 350, 55, "F", 5), 0);
  for (int x : {350, 447, 544}) EXPECT_EQ(TextMisses(f, x + 8, 55, "1", 1), 0) << x;
  for (int x : {447, 544}) EXPECT_EQ(TextMisses(f, x, 55, "F", 1), 0) << x;
}

// Texts are reworded from time to time; each must still end before whatever comes after it.
int Cells(const kit::GlyphLiteral& text) {
  const kit::GlyphString g = kit::Glyphs(text);
  int tokens = 1;
  for (size_t i = 0; i < g.size(); ++i) tokens += g[i] == ',' ? 1 : 0;
  return tokens;
}

TEST(Texts, EachFitsItsRoom) {
  const auto title = gridpaint::TitleTexts();
  EXPECT_LE(title[0].x + 8 * Cells(title[0].glyphs), title[1].x);
  const auto strip = gridpaint::KeyStripTexts();
  for (size_t i = 0; i < strip.size(); ++i) {
    const int end = i + 1 < strip.size() ? strip[i + 1].x : 620;
    EXPECT_LE(strip[i].x + 8 * Cells(strip[i].glyphs), end) << i;
  }
  for (const auto& hint : gridpaint::HintTexts()) {
    if (hint.plain == nullptr) {
      EXPECT_LE(8 * Cells(hint.glyphs), 96);
    }
  }
  for (const auto& label : gridpaint::kRowLabels) EXPECT_LE(Cells(label), 7);
  const auto legend = gridpaint::Legend();
  for (size_t i = 0; i < legend.size(); ++i) {
    const int end = i + 1 < legend.size() ? legend[i + 1].x : 640;
    EXPECT_LE(legend[i].x + 20 + 8 * Cells(legend[i].name), end) << i;
  }
  for (const auto& line : gridpaint::HelpTexts()) {
    const int cells =
        line.plain != nullptr ? static_cast<int>(std::string_view(line.plain).size()) : Cells(line.glyphs);
    EXPECT_LE(line.x + 8 * cells, 330) << line.x << "," << line.y;
  }
}

}  // namespace
