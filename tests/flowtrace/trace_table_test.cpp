#include <string>

#include <gtest/gtest.h>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Cp866;
using kit::Text;
using screen_test::CountColour;
using screen_test::CountDifferences;

// The editor opened on the main screen's idle trace panel; the program ends when the editor returns.
screen_test::ScriptRun RunEditor(Flowtrace& f, const std::string& script) {
  f.FillTraceTableKeys();
  return screen_test::RunScript(
      [&f] {
        kit::InitGraph(0, 0, "");
        f.DrawPanel(330, 277, 610, 457);
        f.ResetTracePanel();
        f.DrawTracePanel(8, 8, 8, 4, 14, 1);
        f.EditTraceTable();
      },
      script);
}

// A click as a hand makes it, held for 50 ms (a plain down/up lasts one pass of the editor's hit
// tests, which works too).
std::string Click(int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\ndown\nwait 50\nup\n";
}

// Black pixels in the 8x8 cell of the k-th character typed into the cell at (cellX, cellY).
int InkAtCharacter(const kit::Framebuffer& shot, int cellX, int cellY, int k) {
  const int cx = cellX + 10 * k;
  const int cy = cellY + 15;
  return CountColour(shot, cx - 4, cy - 4, cx + 3, cy + 3, 0);
}

TEST(TraceTable, OpensOnRowOneColumnOneWithTheTableInItsEditingColours) {
  Flowtrace f;
  const auto run = RunEditor(f, "shot open.png\nkey Esc\n");
  const auto& open = run.Shot("open.png");
  EXPECT_EQ(open.At(470, 324), 14);  // the selection frame
  EXPECT_EQ(open.At(430, 336), 14);
  EXPECT_EQ(open.At(470, 348), 14);
  EXPECT_EQ(open.At(550, 324), 0);  // the rest of the grid is black while editing
  EXPECT_EQ(open.At(470, 420), 0);
  EXPECT_EQ(open.At(350, 360), 0);
  EXPECT_EQ(f.TextX, 430);
  EXPECT_EQ(f.TextY, 339);
}

TEST(TraceTable, MovesOnTheCharacterAloneAndNeverWraps) {
  struct Case {
    const char* keys;
    int row, column;
  };
  const Case cases[] = {
      {"key Up Left", 1, 1},
      {"key Right Right", 1, 2},
      {"key Right Left Left", 1, 1},
      {"key Down Down Down Down Down", 4, 1},
      {"key Down Down Down Down Up", 3, 1},
      {"key Right Down Down Down Down Right", 4, 2},
      {"key M P P", 3, 2},        // the capitals M and P are Right and Down
      {"key M P H K", 1, 1},      // H and K are Up and Left
      {"key m p h k Tab", 1, 1},  // small letters and other keys move nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Flowtrace f;
    const auto run = RunEditor(f, std::string(c.keys) + "\nshot moved.png\nkey Esc\n");
    EXPECT_EQ(f.CellRow, c.row);
    EXPECT_EQ(f.CellColumn, c.column);
    const int x = c.column == 1 ? 430 : 510;
    const int y = 324 + 24 * (c.row - 1);
    EXPECT_EQ(f.CellX, x);
    EXPECT_EQ(f.CellY, y);
    EXPECT_EQ(f.TextX, x);
    EXPECT_EQ(f.TextY, y + 15);
    const auto& moved = run.Shot("moved.png");
    EXPECT_EQ(moved.At(x + 40, y), 14);
    EXPECT_EQ(moved.At(x + 40, y + 24), 14);
    EXPECT_EQ(moved.At(x, y + 12), 14);
    EXPECT_EQ(moved.At(x + 80, y + 12), 14);
    // A frame left behind goes back to the black grid.
    EXPECT_EQ(CountColour(moved, 350, 300, 590, 420, 14), 2 * 81 + 2 * 23);
    EXPECT_TRUE(f.EnteredTexts[1][1].empty());
  }
}

TEST(TraceTable, StoresAndDrawsTheAcceptedCharacters) {
  Flowtrace f;
  const auto run = RunEditor(f,
                             "type 7+3\n"
                             "key Right\ntype 10\n"
                             "key Down F2 F3 F4\n"  // typed as < = >
                             "key Left\ntype Да\n"
                             "key Down\ntype нЕт-\n"
                             "key Down Space Enter a Q h Delete\n"  // all ignored
                             "shot typed.png\nkey Esc\n");
  EXPECT_EQ(f.EnteredTexts[1][1], Text("7+3"));
  EXPECT_EQ(f.EnteredTexts[1][2], Text("10"));
  EXPECT_EQ(f.EnteredTexts[2][2], Text("<=>"));
  EXPECT_EQ(f.EnteredTexts[2][1], Cp866("Да"));
  EXPECT_EQ(f.EnteredTexts[2][1].bytes(), std::string("\x84\xA0"));
  EXPECT_EQ(f.EnteredTexts[3][1], Cp866("нЕт-"));
  EXPECT_TRUE(f.EnteredTexts[4][1].empty());
  EXPECT_TRUE(f.EnteredTexts[4][2].empty());

  const auto& typed = run.Shot("typed.png");
  for (int k = 1; k <= 3; ++k) EXPECT_GT(InkAtCharacter(typed, 430, 324, k), 0) << k;
  EXPECT_EQ(InkAtCharacter(typed, 430, 324, 4), 0);
  EXPECT_GT(InkAtCharacter(typed, 510, 324, 2), 0);
  EXPECT_GT(InkAtCharacter(typed, 510, 348, 3), 0);
  // A letter is its glyph, its cell starting at the character's centre and 4 pixels above it.
  const auto reference = screen_test::RunScript(
      [] {
        kit::InitGraph(0, 0, "");
        kit::SetFillStyle(1, 7);
        kit::Bar(0, 0, 639, 479);
        kit::DrawGlyph(kit::GlyphForCp866(0x84), 440, 359, 0);  // Д
        kit::DrawGlyph(kit::GlyphForCp866(0xA0), 450, 359, 0);  // а
      },
      "");
  for (int y = 349; y <= 371; ++y) {
    for (int x = 431; x <= 509; ++x) {
      ASSERT_EQ(typed.At(x, y) == 0, reference.result.screen.At(x, y) == 0) << x << "," << y;
    }
  }
  // Row 4 was only visited by ignored keys: its cells are as empty as the panel left them.
  EXPECT_EQ(CountColour(typed, 431, 397, 589, 419, 7), 2 * 79 * 23);
}

TEST(TraceTable, TakesAtMostSevenCharactersPerSelection) {
  Flowtrace f;
  const auto run = RunEditor(f, "type 1234567\nshot seven.png\nkey 8\nshot eight.png\nkey Esc\n");
  // The 8th is neither drawn nor stored.
  EXPECT_EQ(CountDifferences(run.Shot("seven.png"), run.Shot("eight.png")), 0);
  EXPECT_EQ(f.EnteredTexts[1][1], Text("1234567"));
}

// Coming back to a cell and typing replaces what it held, on the screen and in the text at once:
// the cell then looks exactly like a fresh cell given the same keys, and holds just those keys.
TEST(TraceTable, TheFirstCharacterAfterASelectionReplacesTheCell) {
  struct Case {
    std::string before;  // typed into row 1, column 1 before leaving it
    std::string back;    // how the cell is selected again from row 2
    std::string again;   // typed after that
  };
  const Case cases[] = {
      {"type 1", "key Up", "type 13"},
      {"type 1234567", "key Right Up Left", "type 9"},
      {"type 12", Click(470, 336), "type 3"},
      {"type 1", "key Up", "key Space Enter a"},  // no accepted key: the cell keeps its 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " / " + c.again);
    Flowtrace f;
    const auto run =
        RunEditor(f, c.before + "\nkey Down\ntype 4\n" + c.back + "\n" + c.again + "\nshot again.png\nkey Esc\n");
    const bool replaced = c.again.starts_with("type");
    const std::string expected = (replaced ? c.again : c.before).substr(5);
    EXPECT_EQ(f.EnteredTexts[1][1], Text::FromBytes(expected));
    EXPECT_EQ(f.EnteredTexts[2][1], Text("4"));  // the cell left on the way is untouched
    Flowtrace fresh;
    const auto reference = RunEditor(fresh, "type " + expected + "\nshot fresh.png\nkey Esc\n");
    EXPECT_EQ(CountDifferences(run.Shot("again.png"), reference.Shot("fresh.png"), 431, 325, 509, 347), 0)
        << screen_test::DescribeDifferences(run.Shot("again.png"), reference.Shot("fresh.png"));
  }
}

TEST(TraceTable, BackspaceAndTheClearButtonEmptyTheWholeCell) {
  const std::string clears[] = {"key Backspace\n", Click(400, 438)};
  for (const std::string& clear : clears) {
    SCOPED_TRACE(clear);
    Flowtrace f;
    const auto run = RunEditor(
        f, std::string("key Right\ntype 4\nkey Left\ntype 12\n") + clear + "shot cleared.png\ntype 5\nkey Esc\n");
    const auto& cleared = run.Shot("cleared.png");
    EXPECT_EQ(CountColour(cleared, 431, 325, 509, 347, 7), 79 * 23);
    EXPECT_EQ(cleared.At(470, 324), 14);  // the frame stays
    EXPECT_EQ(f.EnteredTexts[1][1], Text("5"));
    EXPECT_EQ(f.EnteredTexts[1][2], Text("4"));
  }
}

TEST(TraceTable, TheMouseSelectsOnlyInsideACell) {
  Flowtrace f;
  RunEditor(f, Click(470, 348) +                   // the line between rows 1 and 2
                   Click(510, 360) +               // the line between the columns
                   Click(390, 360) +               // the row-number column
                   Click(470, 312) +               // the header row
                   Click(600, 408) +               // right of the table
                   "type 1\n" + Click(550, 408) +  // row 4, column 2
                   "type 7\nkey Esc\n");
  EXPECT_EQ(f.EnteredTexts[1][1], Text("1"));
  EXPECT_EQ(f.EnteredTexts[4][2], Text("7"));
  EXPECT_EQ(f.CellRow, 4);
  EXPECT_EQ(f.CellColumn, 2);
  EXPECT_EQ(f.CellX, 510);
  EXPECT_EQ(f.CellY, 396);
}

TEST(TraceTable, LeavingByEscOrTheExitButtonSetsTableVisited) {
  const std::string leaves[] = {"key Esc\n", Click(530, 438)};
  for (const std::string& leave : leaves) {
    SCOPED_TRACE(leave);
    Flowtrace f;
    const auto run = RunEditor(f, std::string("key Down\n") + leave);
    EXPECT_TRUE(run.result.programEnded);
    EXPECT_TRUE(f.TableVisited);
    // The table is dark grey again, the selection frame included.
    EXPECT_EQ(run.result.screen.At(470, 348), 8);
    EXPECT_EQ(run.result.screen.At(470, 372), 8);
    EXPECT_EQ(run.result.screen.At(430, 360), 8);
    EXPECT_EQ(CountColour(run.result.screen, 350, 300, 590, 420, 14), 0);
  }
}

TEST(TraceTable, KeysThatComeWithoutLeavingKeepTheEditorOpen) {
  Flowtrace f;
  const auto run = RunEditor(f, "key Enter Space F1 F5\n");
  EXPECT_FALSE(run.result.programEnded);
  EXPECT_FALSE(f.TableVisited);
}

}  // namespace
