// The cursor frame across the five program rows.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "gridpaint_fixture.h"

namespace {

using gridpaint_test::FrameIs;
using gridpaint_test::FrameIsGrey;
using gridpaint_test::PlaceOf;
using gridpaint_test::RunKeys;

// Each name is followed by a space, ready for more keys after it; zero times gives an empty
// string.
std::string Repeat(const char* key, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(key) + " ";
  return out;
}

// Only one magenta frame on the screen, over cell n, and the state names the same cell.
void ExpectCursorOn(const gridpaint_test::PainterRun& r, const kit::Framebuffer& f, int n) {
  EXPECT_EQ(r.painter.CursorCell, n);
  EXPECT_EQ(r.painter.CursorX, PlaceOf(n).x);
  EXPECT_EQ(r.painter.CursorY, PlaceOf(n).y);
  EXPECT_TRUE(FrameIs(f, PlaceOf(n), 13));
  // The frame is 31 pixels wide and 41 high. The corners belong to the two horizontal lines, so
  // the vertical ones add 39 each, 140 in all. A frame left behind on another cell would raise the
  // count.
  EXPECT_EQ(screen_test::CountColour(f, 0, 0, 639, 479, 13), 2 * 31 + 2 * 39);
}

// Pixels that differ outside the frames of cells a and b: a cursor move redraws those two alone.
int ChangesOutside(const kit::Framebuffer& before, const kit::Framebuffer& after, int a, int b) {
  int n = 0;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) {
      bool inFrame = false;
      // The whole 31x41 rectangle of each cell is left out, not just its outline. For a move that
      // goes nowhere a and b are the same cell, which works too.
      for (int cell : {a, b}) {
        const auto p = PlaceOf(cell);
        inFrame = inFrame || (x >= p.x && x <= p.x + 30 && y >= p.y && y <= p.y + 40);
      }
      n += !inFrame && before.At(x, y) != after.At(x, y) ? 1 : 0;
    }
  }
  return n;
}

struct Move {
  int from;
  const char* key;
  int to;
  // Makes a failing case print as, for example, "Right on 7".
  friend std::ostream& operator<<(std::ostream& out, const Move& m) { return out << m.key << " on " << m.from; }
};

class CursorMove : public ::testing::TestWithParam<Move> {};

TEST_P(CursorMove, GoesToTheNextCellAcrossRows) {
  const Move& m = GetParam();
  // Cell 1 is where the cursor starts, so reaching it takes no keys and the key line is dropped
  // altogether.
  const std::string toFrom = m.from > 1 ? "key " + Repeat("Right", m.from - 1) + "\n" : "";
  const auto r = RunKeys(toFrom + "shot before.png\nkey " + m.key + "\nshot moved.png\n");
  const auto& f = r.Shot("moved.png");
  ExpectCursorOn(r, f, m.to);
  EXPECT_EQ(ChangesOutside(r.Shot("before.png"), f, m.from, m.to), 0);
  // At either end the cursor stays put, and its cell must keep the magenta frame instead of
  // turning grey.
  if (m.to != m.from) {
    EXPECT_TRUE(FrameIsGrey(f, PlaceOf(m.from)));
  }
}

// Covers crossings between rows in both directions (7 and 8, 14 and 15, 21 and 22, 28 and 29), the
// two ends where the cursor stops without wrapping, and the capitals M and K acting as Right and
// Left.
INSTANTIATE_TEST_SUITE_P(Edges, CursorMove,
                         ::testing::Values(Move{7, "Right", 8}, Move{14, "Right", 15}, Move{28, "Right", 29},
                                           Move{29, "Left", 28}, Move{22, "Left", 21}, Move{8, "Left", 7},
                                           Move{46, "Right", 46}, Move{1, "Left", 1}, Move{3, "M", 4}, Move{3, "K", 2},
                                           Move{40, "Left", 39}));

TEST(Cursor, WalksAllCellsForthAndBack) {
  std::string script;
  // Each shot is named after the cell just reached, r on the way out and l on the way back, so
  // cell 46 has only an r shot and cell 1 only an l shot.
  for (int n = 2; n <= 46; ++n) script += "key Right\nshot r" + std::to_string(n) + ".png\n";
  for (int n = 45; n >= 1; --n) script += "key Left\nshot l" + std::to_string(n) + ".png\n";
  const auto r = RunKeys(script);
  for (int n = 2; n <= 46; ++n) {
    const auto& f = r.Shot("r" + std::to_string(n) + ".png");
    ASSERT_TRUE(FrameIs(f, PlaceOf(n), 13)) << n;
    ASSERT_EQ(screen_test::CountColour(f, 0, 0, 639, 479, 13), 140) << n;
  }
  for (int n = 45; n >= 1; --n) {
    const auto& f = r.Shot("l" + std::to_string(n) + ".png");
    ASSERT_TRUE(FrameIs(f, PlaceOf(n), 13)) << n;
    ASSERT_EQ(screen_test::CountColour(f, 0, 0, 639, 479, 13), 140) << n;
    // The way back starts from the last shot of the way out; after that each step is compared with
    // the l shot of the cell to its right.
    const std::string before = n == 45 ? "r46.png" : "l" + std::to_string(n + 1) + ".png";
    ASSERT_EQ(ChangesOutside(r.Shot(before), f, n + 1, n), 0) << n;
  }
  // Starts at 3 because the first comparison needs r2, the earliest shot taken.
  for (int n = 3; n <= 46; ++n) {
    ASSERT_EQ(ChangesOutside(r.Shot("r" + std::to_string(n - 1) + ".png"), r.Shot("r" + std::to_string(n) + ".png"),
                             n - 1, n),
              0)
        << n;
  }
  EXPECT_EQ(r.painter.CursorCell, 1);
}

// One digit leaves the entry open, so the arrow has two jobs here: it closes the entry and moves
// the cursor. At cells 1 and 46 the entry must still be stored although the cursor cannot move.
TEST(Cursor, AnArrowEndingAnEntryMovesLikeOneOutside) {
  struct Case {
    int cell;
    const char* arrow;
    int to;
  };
  const Case cases[] = {{7, "Right", 8}, {46, "Right", 46}, {1, "Left", 1}, {8, "Left", 7}, {3, "Left", 2}};
  for (const Case& c : cases) {
    // For cell 1 Repeat adds nothing, and the line still has the entry's own keys.
    const auto r = RunKeys("key " + Repeat("Right", c.cell - 1) + "c 4 " + c.arrow + "\nshot a.png\n");
    EXPECT_EQ(r.Cell(c.cell).Letter, 'C') << c.cell << " " << c.arrow;
    EXPECT_EQ(r.Cell(c.cell).Number, 4) << c.cell << " " << c.arrow;
    ExpectCursorOn(r, r.Shot("a.png"), c.to);
  }
}

}  // namespace
