// Keys of the main loop: the plain characters that share codes, Space, Backspace, help and Esc.
#include <ostream>

#include <gtest/gtest.h>

#include "gridpaint_fixture.h"

namespace {

using gridpaint_test::kSquareArea;
using gridpaint_test::RunKeys;
using gridpaint_test::SquareCount;

struct SameCode {
  const char* plain;
  const char* extended;
  int colour;  // what the cell's colour becomes, 0 when none
  int cursor;
  friend std::ostream& operator<<(std::ostream& out, const SameCode& c) { return out << c.plain; }
};

class PlainCharacter : public ::testing::TestWithParam<SameCode> {};

// Only the second code of an extended key is looked at, so the plain character acts alike.
TEST_P(PlainCharacter, ActsAsTheKeyWithItsCode) {
  const SameCode& c = GetParam();
  const std::string before = "key Right Right\n";
  const auto plain = RunKeys(before + "key " + c.plain + "\nshot s.png\n");
  const auto extended = RunKeys(before + "key " + c.extended + "\nshot s.png\n");
  EXPECT_SAME_SCREEN(plain.Shot("s.png"), extended.Shot("s.png"));
  EXPECT_EQ(plain.Cell(3).Colour, c.colour);
  EXPECT_EQ(plain.painter.CursorCell, c.cursor);
  EXPECT_EQ(plain.Cell(3).Letter, 0);  // capitals start no command
}

INSTANTIATE_TEST_SUITE_P(Keys, PlainCharacter,
                         ::testing::Values(SameCode{"?", "F5", 14, 3}, SameCode{"@", "F6", 2, 3},
                                           SameCode{"A", "F7", 4, 3}, SameCode{"B", "F8", 1, 3},
                                           SameCode{"M", "Right", 0, 4}, SameCode{"K", "Left", 0, 2},
                                           SameCode{";", "F1", 0, 3}));

TEST(Keys, OtherKeysChangeNothing) {
  const auto r = RunKeys("shot start.png\nkey C 5 z p Tab Up Down F2 F9 Home\nshot after.png\n");
  EXPECT_SAME_SCREEN(r.Shot("start.png"), r.Shot("after.png"));
  EXPECT_EQ(r.Cell(1).Letter, 0);
  EXPECT_FALSE(r.run.result.programEnded);
}

TEST(Keys, SpaceClearsTheCellButKeepsItsNumber) {
  const auto r = RunKeys("key Right\nshot empty.png\nkey b 1 2 F6 Space\nshot cleared.png\nkey Enter\nshot run.png\n");
  EXPECT_SAME_SCREEN(r.Shot("empty.png"), r.Shot("cleared.png"));
  EXPECT_EQ(r.Cell(2).Letter, ' ');
  EXPECT_EQ(r.Cell(2).Number, 0);
  EXPECT_EQ(r.Cell(2).Colour, 0);
  EXPECT_EQ(SquareCount(r.Shot("run.png"), 2, 12, 0), kSquareArea);
}

TEST(Keys, BackspaceReturnsToTheStartScreen) {
  // Cells in several rows, a painted grid, the help once, the cursor in the last row.
  std::string keys = "key b 5 F6 Right c 1 2 F8 Right a 1 F5 ";
  for (int i = 0; i < 30; ++i) keys += "Right ";
  keys += "o 1 5 F7 Enter F1 x\n";
  const auto r = RunKeys("shot start.png\n" + keys + "shot busy.png\nkey Backspace\nshot reset.png\n");
  EXPECT_GT(screen_test::CountDifferences(r.Shot("start.png"), r.Shot("busy.png")), 1000);
  EXPECT_SAME_SCREEN(r.Shot("start.png"), r.Shot("reset.png"));
  EXPECT_EQ(r.painter.CursorCell, 1);
  for (int n = 1; n <= 46; ++n) {
    EXPECT_EQ(r.Cell(n).Number, 0) << n;
    EXPECT_EQ(r.Cell(n).Colour, 0) << n;
  }
  // A run after the reset paints nothing.
  const auto again = RunKeys("shot start.png\n" + keys + "key Backspace Enter\nshot run.png\n");
  EXPECT_SAME_SCREEN(again.Shot("start.png"), again.Shot("run.png"));
}

TEST(Keys, EscEndsWithCodeZeroAndLeavesTheScreen) {
  const auto r = RunKeys("key b 5 F6 Enter\nshot run.png\nkey Esc\n");
  EXPECT_TRUE(r.run.result.programEnded);
  EXPECT_EQ(r.run.result.status, 0);
  EXPECT_SAME_SCREEN(r.Shot("run.png"), r.run.result.screen);
}

TEST(Help, IsDrawnInsideTheGridAndClosingRepaintsTheProgram) {
  // Squares in the top rows and in the bottom-left corner, A15, painted before the help.
  const auto r = RunKeys(
      "key b 5 F6 Right c 3 F5 Right a 1 5 F8 Enter\nshot run.png\nkey F1\nshot help.png\nkey x\nshot back.png\n");
  const auto& help = r.Shot("help.png");
  ASSERT_EQ(SquareCount(r.Shot("run.png"), 1, 15, 1), kSquareArea);
  // The help clears the whole inside of the grid, down to its last row: no grid line, no paint.
  for (int colour : {1, 2, 8, 14}) EXPECT_EQ(screen_test::CountColour(help, 31, 71, 329, 369, colour), 0) << colour;
  // Only the grid changes, and the help's colours appear nowhere else.
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("run.png"), help, 0, 0, 639, 70), 0);
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("run.png"), help, 330, 0, 639, 479), 0);
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("run.png"), help, 0, 370, 639, 479), 0);
  for (int colour : {9, 10, 11, 12}) {
    EXPECT_GT(screen_test::CountColour(help, 31, 71, 329, 369, colour), 0) << colour;
  }
  EXPECT_EQ(SquareCount(help, 2, 5, 2), 0);
  // The plain texts among the glyph lines, in the colour of their group.
  using gridpaint_test::TextMisses;
  EXPECT_EQ(TextMisses(help, 185, 80, "2", 9), 0);
  EXPECT_EQ(TextMisses(help, 40, 190, "  BACKSPACE", 12), 0);
  EXPECT_EQ(TextMisses(help, 40, 240, "  ENTER", 12), 0);
  EXPECT_EQ(TextMisses(help, 40, 290, "  ESC", 12), 0);
  EXPECT_EQ(TextMisses(help, 236, 200, ",", 10), 0);
  EXPECT_SAME_SCREEN(r.Shot("run.png"), r.Shot("back.png"));
}

TEST(Help, AnExtendedKeyThatClosesItActsInTheMainLoop) {
  const auto right = RunKeys("key b 5 F6 F1 Right\nshot s.png\n");
  EXPECT_EQ(right.painter.CursorCell, 2);
  EXPECT_EQ(SquareCount(right.Shot("s.png"), 2, 5, 2), kSquareArea);
  // F1 closes the help and opens it again.
  const auto twice = RunKeys("key F1\nshot once.png\nkey F1\nshot twice.png\n");
  EXPECT_SAME_SCREEN(twice.Shot("once.png"), twice.Shot("twice.png"));
}

}  // namespace
