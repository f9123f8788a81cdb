// Commands typed into the cells, and what the painting run makes of them.
#include <ostream>

#include <gtest/gtest.h>

#include "gridpaint_fixture.h"

namespace {

using gridpaint_test::kSquareArea;
using gridpaint_test::PlaceOf;
using gridpaint_test::RunKeys;
using gridpaint_test::SquareCount;
using screen_test::CountColour;

// Squares of the grid that are not black.
int PaintedSquares(const kit::Framebuffer& f) {
  int n = 0;
  for (int column = 1; column <= 15; ++column) {
    for (int row = 1; row <= 15; ++row) n += SquareCount(f, column, row, 0) != kSquareArea ? 1 : 0;
  }
  return n;
}

// Red pixels in the letter (5), first digit (13) or second digit (20) slot of a cell.
int SlotRed(const kit::Framebuffer& f, int cell, int dx) {
  const auto p = PlaceOf(cell);
  return CountColour(f, p.x + dx, p.y + 25, p.x + dx + 6, p.y + 34, 4);
}

TEST(Entry, LetterDigitColourThenArrowFillsTheCellAndMovesOn) {
  const auto r = RunKeys("key b 5 F6 Right\nshot typed.png\nkey Enter\nshot run.png\n");
  EXPECT_EQ(r.Cell(1).Letter, 'B');
  EXPECT_EQ(r.Cell(1).Number, 5);
  EXPECT_EQ(r.Cell(1).Colour, 2);
  EXPECT_EQ(r.painter.CursorCell, 2);

  const auto& typed = r.Shot("typed.png");
  EXPECT_TRUE(gridpaint_test::FrameIs(typed, PlaceOf(2), 13));
  EXPECT_TRUE(gridpaint_test::FrameIsGrey(typed, PlaceOf(1)));
  // Green box with "F6" in black at (CursorX+6, CursorY+3).
  EXPECT_EQ(CountColour(typed, 416, 93, 433, 107, 2) + CountColour(typed, 416, 93, 433, 107, 0), 18 * 15);
  EXPECT_GT(SlotRed(typed, 1, 5), 0);
  EXPECT_GT(SlotRed(typed, 1, 13), 0);
  EXPECT_EQ(PaintedSquares(typed), 0);

  const auto& run = r.Shot("run.png");
  EXPECT_EQ(SquareCount(run, 2, 5, 2), kSquareArea);
  EXPECT_EQ(PaintedSquares(run), 1);
}

TEST(Entry, TwoDigitsEndTheEntryAndPaintNothing) {
  const auto r = RunKeys("key c 1 2\nshot typed.png\n");
  EXPECT_EQ(r.Cell(1).Letter, 'C');
  EXPECT_EQ(r.Cell(1).Number, 12);
  EXPECT_EQ(r.Cell(1).Colour, 0);
  EXPECT_EQ(r.painter.CursorCell, 1);
  EXPECT_GT(SlotRed(r.Shot("typed.png"), 1, 13), 0);
  EXPECT_GT(SlotRed(r.Shot("typed.png"), 1, 20), 0);
  EXPECT_EQ(PaintedSquares(r.Shot("typed.png")), 0);
}

// What one command cell paints once it is run.
struct RunCase {
  const char* keys;
  int letter, number, colour;
  int column, row;  // the square painted, or 0 for none
  friend std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.keys; }
};

class OneCommand : public ::testing::TestWithParam<RunCase> {};

TEST_P(OneCommand, PaintsItsSquareOrNothing) {
  const RunCase& c = GetParam();
  const auto r = RunKeys(std::string("key ") + c.keys + "\nshot typed.png\nkey Enter\nshot run.png\n");
  EXPECT_EQ(r.Cell(1).Letter, c.letter);
  EXPECT_EQ(r.Cell(1).Number, c.number);
  EXPECT_EQ(r.Cell(1).Colour, c.colour);
  const auto& run = r.Shot("run.png");
  // A run draws inside the grid only, whatever the row number.
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("typed.png"), run, 0, 0, 639, 70), 0);
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("typed.png"), run, 0, 370, 639, 479), 0);
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("typed.png"), run, 330, 0, 639, 479), 0);
  EXPECT_EQ(screen_test::CountDifferences(r.Shot("typed.png"), run, 0, 0, 30, 479), 0);
  if (c.column == 0) {
    EXPECT_EQ(PaintedSquares(run), 0);
  } else {
    EXPECT_EQ(SquareCount(run, c.column, c.row, c.colour), kSquareArea);
    EXPECT_EQ(PaintedSquares(run), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OneCommand,
    ::testing::Values(RunCase{"a 0 F5", 'A', 0, 14, 0, 0},     // row 0 paints nothing
                      RunCase{"a 1 6 F5", 'A', 16, 14, 0, 0},  // nor does a row past 15
                      RunCase{"a 9 9 F5", 'A', 99, 14, 0, 0},
                      RunCase{"a 1 5 F5", 'A', 15, 14, 1, 15},  // bottom-left corner
                      RunCase{"o 1 F8", 'O', 1, 1, 15, 1},      // top-right corner
                      RunCase{"o 0 7 F7", 'O', 7, 4, 15, 7},    // a leading zero is still row 7
                      RunCase{"c F5 7", 'C', 7, 14, 3, 7},      // Enter inside the entry runs
                      RunCase{"c F5 F6 7 Right Left", 'C', 7, 2, 3, 7},
                      RunCase{"c Right 5", 'C', 5, 0, 0, 0},    // an arrow in the entry is swallowed
                      RunCase{"c 1 2 F5", 'C', 12, 14, 3, 12},  // a colour key after the entry
                      // "A" and "B" share codes with F7 and F8, yet a finished command colours nothing
                      RunCase{"a 1 2", 'A', 12, 0, 0, 0}, RunCase{"b 3 4", 'B', 34, 0, 0, 0}));

// The command's characters sit on their points, and each slot was erased whole first (its rows of
// blue dots too), so a slot holds only black and the red of its character.
TEST(Entry, CommandTextAndColourBoxSitOnTheirPointsInErasedSlots) {
  using gridpaint_test::TextMisses;
  const auto r = RunKeys("key Right Right c 1 2 F5\nshot typed.png\nkey d\nshot again.png\n");
  const auto p = PlaceOf(3);
  const auto& typed = r.Shot("typed.png");
  EXPECT_EQ(TextMisses(typed, p.x + 5, p.y + 27, "C", 4), 0);
  EXPECT_EQ(TextMisses(typed, p.x + 13, p.y + 27, "1", 4), 0);
  EXPECT_EQ(TextMisses(typed, p.x + 20, p.y + 27, "2", 4), 0);
  EXPECT_EQ(TextMisses(typed, p.x + 8, p.y + 7, "F5", 0), 0);
  // A new letter: its slot and the digit slots erased, the kept number drawn in them again.
  const auto& again = r.Shot("again.png");
  EXPECT_EQ(TextMisses(again, p.x + 5, p.y + 27, "D", 4), 0);
  EXPECT_EQ(TextMisses(again, p.x + 13, p.y + 27, "1", 4), 0);
  EXPECT_EQ(TextMisses(again, p.x + 20, p.y + 27, "2", 4), 0);
  for (int dx : {5, 13, 20}) {
    for (const auto* f : {&typed, &again}) {
      const int black = CountColour(*f, p.x + dx, p.y + 25, p.x + dx + 6, p.y + 34, 0);
      EXPECT_EQ(black + SlotRed(*f, 3, dx), 7 * 10) << dx;
    }
  }
  EXPECT_EQ(SlotRed(again, 3, 13) + SlotRed(again, 3, 20), SlotRed(typed, 3, 13) + SlotRed(typed, 3, 20));
}

TEST(Entry, ColourThenDigitThenArrow) {
  const auto r = RunKeys("key c F5 3 Right\nshot typed.png\n");
  EXPECT_EQ(r.Cell(1).Letter, 'C');
  EXPECT_EQ(r.Cell(1).Number, 3);
  EXPECT_EQ(r.Cell(1).Colour, 14);
  EXPECT_EQ(r.painter.CursorCell, 2);
  EXPECT_GT(SlotRed(r.Shot("typed.png"), 1, 13), 0);
  EXPECT_EQ(SlotRed(r.Shot("typed.png"), 1, 20), 0);
}

TEST(Entry, AfterTwoColourKeysTheDigitGoesIntoTheSecondSlot) {
  const auto r = RunKeys("key d F5 F6 7\nshot typed.png\n");
  EXPECT_EQ(r.Cell(1).Number, 7);
  EXPECT_EQ(r.Cell(1).Colour, 2);
  EXPECT_EQ(SlotRed(r.Shot("typed.png"), 1, 13), 0);
  EXPECT_GT(SlotRed(r.Shot("typed.png"), 1, 20), 0);
}

TEST(Entry, EscSpaceBackspaceAndLettersDoNothingInside) {
  const auto r = RunKeys("key c F5 Esc Space Backspace x 4 Enter\nshot run.png\n");
  EXPECT_FALSE(r.run.result.programEnded);
  EXPECT_EQ(r.Cell(1).Letter, 'C');
  EXPECT_EQ(r.Cell(1).Number, 4);
  EXPECT_EQ(SquareCount(r.Shot("run.png"), 3, 4, 14), kSquareArea);
}

// A letter typed into a cell that has a number keeps the number, and the cell shows it: what the
// cell reads is what it paints, exactly as a cell typed afresh with that command.
TEST(Entry, ANewLetterKeepsTheOldNumberAndTheCellShowsIt) {
  struct Case {
    const char* keys;   // into cell 1, ending on cell 2; then Enter runs
    const char* fresh;  // the same command typed into an empty cell
    int column, row, colour;
  };
  const Case cases[] = {
      {"a 5 F5 b F6 Right Right", "b 5 F6 Right", 2, 5, 2},
      {"c 7 F5 d F6 F7 Right", "d 7 F7 Right", 4, 7, 4},
      {"c 1 2 F5 d Right Right Right", "d 1 2 F5 Right", 4, 12, 14},
      {"c 1 2 F5 d F6 F7 F8 Right", "d 1 2 F8 Right", 4, 12, 1},
      {"c 1 2 F5 d 3 F6 Right", "d 3 F6 Right", 4, 3, 2},  // a digit replaces the kept number
      // After two colour keys the digit goes into the second slot, and the first is left empty.
      {"c 1 2 F5 d F5 F6 7 Right", "d F5 F6 7 Right", 4, 7, 2},
      {"c F5 Right Right Left d Right Right Right", "d F5 Right Right", 0, 0, 0},  // no number: the letter alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto r = RunKeys(std::string("key ") + c.keys + " Enter\nshot run.png\n");
    const auto fresh = RunKeys(std::string("key ") + c.fresh + " Enter\nshot run.png\n");
    EXPECT_EQ(r.Cell(1).Number, fresh.Cell(1).Number);
    const auto p = PlaceOf(1);
    EXPECT_EQ(screen_test::CountDifferences(r.Shot("run.png"), fresh.Shot("run.png"), p.x, p.y, p.x + 30, p.y + 40), 0)
        << screen_test::DescribeDifferences(r.Shot("run.png"), fresh.Shot("run.png"));
    if (c.column == 0) {
      EXPECT_EQ(PaintedSquares(r.Shot("run.png")), 0);
    } else {
      EXPECT_EQ(SquareCount(r.Shot("run.png"), c.column, c.row, c.colour), kSquareArea);
      EXPECT_EQ(PaintedSquares(r.Shot("run.png")), 1);
    }
  }
}

TEST(Run, TheLaterCellWinsOnTheSameSquare) {
  std::string toLast;
  for (int i = 0; i < 45; ++i) toLast += "Right ";
  struct Case {
    std::string keys;
    int colour;
  };
  for (const Case& c :
       {Case{"b 5 F6 Right b 5 F8", 1}, Case{"b 5 F8 Right b 5 F6", 2}, Case{"b 5 F6 " + toLast + "b 5 F5", 14}}) {
    const auto r = RunKeys("key " + c.keys + " Enter\nshot run.png\n");
    EXPECT_EQ(SquareCount(r.Shot("run.png"), 2, 5, c.colour), kSquareArea) << c.keys;
  }
}

TEST(Run, ACommandWithoutColourPaintsBlackOverAnEarlierOne) {
  const auto r = RunKeys("key b 5 F6 Enter\nshot first.png\nkey Right b 5 Enter\nshot second.png\n");
  EXPECT_EQ(SquareCount(r.Shot("first.png"), 2, 5, 2), kSquareArea);
  EXPECT_EQ(r.Cell(2).Colour, 0);
  EXPECT_EQ(PaintedSquares(r.Shot("second.png")), 0);
}

TEST(Run, CellsFromEveryRowPaintAndARunClearsTheGridFirst) {
  // One command in the last cell of rows 1 and 4 and in cell 46.
  std::string keys = "key ";
  for (int i = 0; i < 6; ++i) keys += "Right ";
  keys += "a 1 F5 ";  // cell 7
  for (int i = 0; i < 21; ++i) keys += "Right ";
  keys += "b 2 F6 ";  // cell 28
  for (int i = 0; i < 18; ++i) keys += "Right ";
  keys += "c 3 F7 Enter\nshot run.png\n";  // cell 46
  const auto r = RunKeys(keys);
  EXPECT_EQ(r.painter.CursorCell, 46);
  const auto& run = r.Shot("run.png");
  EXPECT_EQ(SquareCount(run, 1, 1, 14), kSquareArea);
  EXPECT_EQ(SquareCount(run, 2, 2, 2), kSquareArea);
  EXPECT_EQ(SquareCount(run, 3, 3, 4), kSquareArea);
  EXPECT_EQ(PaintedSquares(run), 3);

  const auto cleared = RunKeys(keys + "key Space Enter\nshot again.png\n");
  EXPECT_EQ(SquareCount(cleared.Shot("again.png"), 3, 3, 0), kSquareArea);
  EXPECT_EQ(PaintedSquares(cleared.Shot("again.png")), 2);
}

}  // namespace
