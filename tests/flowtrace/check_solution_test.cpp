/*
 * Checks how a filled trace table and a typed answer are judged, and what the screen then shows.
 * The first tests call TraceTableCorrect directly on tables built by SetTable. The others prepare
 * a whole solution with SetSolution, spoil at most one part of it, and let RunCheck paint the main
 * screen and run CheckSolution under a key script. A right solution is recognised by its coloured
 * banner and a wrong one by the red headline and the expected table, both read from fixed pixel
 * positions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/graphics/graphics.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Cp866;
using kit::Text;
using screen_test::CountColour;

// One row of a trace table: expression, value.
struct Row {
  const char* expression;
  const char* value;  // UTF-8
};

// Rows and columns count from 1 and index 0 is left alone. Rows beyond the list are set to empty
// text, so a three-row task has an empty row 4 that the learner's table must match.
void SetTable(std::array<std::array<Text, 3>, 5>& table, const std::vector<Row>& rows) {
  for (int r = 1; r <= 4; ++r) {
    const bool used = r <= static_cast<int>(rows.size());
    table[r][1] = used ? Cp866(rows[r - 1].expression) : Text();
    table[r][2] = used ? Cp866(rows[r - 1].value) : Text();
  }
}

// A branching task whose condition holds, and one whose condition fails and uses three rows.
const std::vector<Row> kYesTask = {{"4+3", "7"}, {"7<9", "да"}, {"7-2", "5"}, {"5+5", "10"}};
// Three rows, so this task also covers the unused fourth row.
const std::vector<Row> kNoTask = {{"4+3", "7"}, {"7>9", "нет"}, {"7+6", "13"}};

// One altered cell against a table that is otherwise entered exactly as expected, so the result
// depends on that cell alone.
struct TableCase {
  const char* name;
  const std::vector<Row>* expected;
  int row, column;      // the entered cell that differs from the expected table (0: none)
  const char* entered;  // UTF-8
  bool correct;
};

TEST(TraceTableCorrect, AcceptsOnlyLetterCaseFormsOfTheYesNoWords) {
  // Letter case is forgiven just for the word that the cell expects. The opposite word, a missing
  // letter, a trailing blank, "013" for "13" or text in an unused row all count as wrong.
  const TableCase cases[] = {
      {"as expected", &kYesTask, 0, 0, "", true},
      {"да", &kYesTask, 2, 2, "да", true},
      {"ДА", &kYesTask, 2, 2, "ДА", true},
      {"Да", &kYesTask, 2, 2, "Да", true},
      {"дА", &kYesTask, 2, 2, "дА", true},
      {"нет", &kNoTask, 2, 2, "нет", true},
      {"НЕТ", &kNoTask, 2, 2, "НЕТ", true},
      {"Нет", &kNoTask, 2, 2, "Нет", true},
      {"нЕт", &kNoTask, 2, 2, "нЕт", true},
      {"неТ", &kNoTask, 2, 2, "неТ", true},
      {"НЕт", &kNoTask, 2, 2, "НЕт", true},
      {"нЕТ", &kNoTask, 2, 2, "нЕТ", true},
      {"НеТ", &kNoTask, 2, 2, "НеТ", true},
      {"нет for да", &kYesTask, 2, 2, "нет", false},
      {"да for нет", &kNoTask, 2, 2, "ДА", false},
      {"one letter short", &kNoTask, 2, 2, "не", false},
      {"a blank after", &kYesTask, 2, 2, "да ", false},
      {"ДА in a number cell", &kYesTask, 1, 2, "ДА", false},
      {"wrong expression", &kYesTask, 1, 1, "3+4", false},
      {"wrong sum in the last row", &kYesTask, 4, 2, "11", false},
      {"empty cell", &kYesTask, 3, 1, "", false},
      {"text in the unused row 4", &kNoTask, 4, 1, "1", false},
      {"a leading zero", &kNoTask, 3, 2, "013", false},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    Flowtrace f;
    SetTable(f.ExpectedTexts, *c.expected);
    SetTable(f.EnteredTexts, *c.expected);
    if (c.row != 0) f.EnteredTexts[c.row][c.column] = Cp866(c.entered);
    EXPECT_EQ(f.TraceTableCorrect(), c.correct);
  }
}

TEST(TraceTableCorrect, OneWrongCellRefusesTheTableWherever) {
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 2; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      Flowtrace f;
      SetTable(f.ExpectedTexts, kYesTask);
      SetTable(f.EnteredTexts, kYesTask);
      f.EnteredTexts[2][2] = Cp866("ДА");  // accepted, and makes up for nothing
      // Appending a character spoils any cell whatever it held: "4+3" becomes "4+30", and the
      // accepted "ДА" in row 2 becomes "ДА0".
      f.EnteredTexts[row][column] += '0';
      EXPECT_FALSE(f.TraceTableCorrect());
    }
  }
}

// The check opened from item 4 of the main screen.
screen_test::ScriptRun RunCheck(Flowtrace& f, const std::string& script) {
  // The tables and the answer must be in f before this call, because the lambda goes straight on
  // to the check.
  return screen_test::RunScript(
      [&f] {
        kit::InitGraph(0, 0, "");
        f.DrawPanel(330, 52, 610, 247);
        f.DrawPanel(330, 277, 610, 457);
        f.ResetTracePanel();
        for (int y = 67; y <= 212; y += 29) f.DrawMenuButton(350, y, 7, 8, 241);
        // The headings of this panel serve as the pattern for the wrong-solution test, which
        // compares them pixel by pixel.
        f.DrawTracePanel(8, 8, 8, 4, 14, 1);
        f.CheckSolution();
      },
      script);
}

// Starts from a table without mistakes; a test then changes the one thing it is about. The
// expected answer is a number while the typed one is text, so that "07" can differ from 7.
void SetSolution(Flowtrace& f, const std::vector<Row>& expected, int answer, const char* typed) {
  SetTable(f.ExpectedTexts, expected);
  SetTable(f.EnteredTexts, expected);
  f.AnswerValue = static_cast<int16_t>(answer);
  f.AnswerText = Text(typed);
}

// Pixels of the upper right panel in a colour: the menu is gone once the check starts.
int InPanel(const kit::Framebuffer& shot, int colour) { return CountColour(shot, 331, 53, 609, 246, colour); }

TEST(CheckSolution, RightSolutionStepsTheBannerOnEachKeyUntilEsc) {
  Flowtrace f;
  SetSolution(f, kYesTask, 10, "10");
  f.EnteredTexts[2][2] = Cp866("Да");
  // Each shot is named after the banner colour expected at that moment, and it is taken before the
  // next key is sent.
  const auto run = RunCheck(f,
                            "shot c10.png\nkey Space\nshot c11.png\nkey a\nshot c12.png\n"
                            "key Enter\nshot c13.png\nkey Up\nshot c10b.png\nkey Esc\n");
  EXPECT_TRUE(run.result.programEnded);
  // Up is two keys, 0 and 72: 13 -> 14 -> 10.
  const std::pair<const char*, int> steps[] = {
      {"c10.png", 10}, {"c11.png", 11}, {"c12.png", 12}, {"c13.png", 13}, {"c10b.png", 10}};
  for (const auto& [name, colour] : steps) {
    SCOPED_TRACE(name);
    const auto& shot = run.Shot(name);
    const int left = CountColour(shot, 413, 136, 436, 143, colour);   // "!!!"
    const int right = CountColour(shot, 509, 136, 532, 143, colour);  // "!!!"
    const int word = CountColour(shot, 446, 136, 501, 143, colour);
    EXPECT_GT(left, 0);
    // Both sides carry the same three marks, so their pixel counts must be equal and not merely
    // above zero.
    EXPECT_EQ(right, left);
    EXPECT_GT(word, 0);
    // A new step must cover the old banner completely; a pixel left in another colour from 9 to 14
    // would show up here.
    for (int other = 9; other <= 14; ++other) {
      if (other != colour) {
        EXPECT_EQ(CountColour(shot, 413, 136, 532, 143, other), 0) << other;
      }
    }
    EXPECT_GT(CountColour(shot, 360, 114, 575, 121, 1), 0);  // first line
    EXPECT_GT(CountColour(shot, 576, 114, 583, 121, 1), 0);  // "!"
    EXPECT_GT(CountColour(shot, 398, 156, 533, 163, 1), 0);  // second line
    // This strip is 6 pixels wide instead of 8 because the full stop's own cell already begins at
    // x 540.
    EXPECT_GT(CountColour(shot, 534, 156, 539, 163, 1), 0);  // its 18th cell, right before the "."
    EXPECT_GT(CountColour(shot, 540, 156, 547, 163, 1), 0);  // "."
    // Grey and red were the colours of the buttons and labels, so none may be left inside the
    // panel's border.
    EXPECT_EQ(InPanel(shot, 7) + InPanel(shot, 8) + InPanel(shot, 4), 0);
  }
  // Nothing the learner did is changed by the check.
  EXPECT_EQ(f.EnteredTexts[2][2], Cp866("Да"));
  EXPECT_EQ(f.AnswerText, Text("10"));
}

TEST(CheckSolution, AnswerMustMatchExactly) {
  struct Case {
    const char* typed;
    bool right;
  };
  // "07" has the right value but the wrong text, and "70" begins correctly but is too long.
  const Case cases[] = {{"7", true}, {"07", false}, {"", false}, {"70", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Flowtrace f;
    SetSolution(f, kNoTask, 7, c.typed);
    // The last result is changed to 7 in both tables, so it agrees with the answer value and the
    // tables still match. The typed text alone then decides the verdict.
    f.ExpectedTexts[3][2] = Text("7");
    f.EnteredTexts[3][2] = Text("7");
    const auto run = RunCheck(f, "shot verdict.png\nkey Esc\n");
    const auto& verdict = run.Shot("verdict.png");
    // Testing banner and headline against opposite conditions ensures that exactly one of them is
    // shown.
    EXPECT_EQ(CountColour(verdict, 413, 136, 436, 143, 10) > 0, c.right);
    EXPECT_EQ(CountColour(verdict, 370, 66, 561, 73, 4) > 0, !c.right);
  }
}

TEST(CheckSolution, WrongSolutionShowsTheExpectedTableUntilEsc) {
  Flowtrace f;
  SetSolution(f, kNoTask, 13, "13");
  // The typed answer 13 is right, so this one cell has to be enough to refuse the solution.
  f.EnteredTexts[1][2] = Text("8");
  const auto run = RunCheck(f, "shot wrong.png\nkey Space Enter a\nshot still.png\nkey Esc\n");
  EXPECT_TRUE(run.result.programEnded);
  const auto& wrong = run.Shot("wrong.png");
  // Comparing whole pictures shows that Space, Enter and a letter neither close the table nor
  // redraw it differently.
  EXPECT_EQ(screen_test::CountDifferences(wrong, run.Shot("still.png")), 0);

  EXPECT_GT(CountColour(wrong, 370, 66, 561, 73, 4), 0);  // headline
  EXPECT_GT(CountColour(wrong, 562, 66, 568, 73, 4), 0);  // its 25th cell, right before the "!"
  EXPECT_GT(CountColour(wrong, 569, 66, 576, 73, 4), 0);  // "!"
  EXPECT_GT(CountColour(wrong, 376, 82, 600, 89, 1), 0);
  EXPECT_GT(CountColour(wrong, 441, 96, 496, 103, 1), 0);
  EXPECT_GT(CountColour(wrong, 497, 96, 504, 103, 1), 0);  // ":"
  // The grid in black, a header row and four rows.
  for (int y = 113; y <= 233; y += 24) EXPECT_EQ(CountColour(wrong, 350, y, 590, y, 0), 241) << y;
  // Four vertical lines bound three columns of 80 pixels; 121 is the full height from 113 to 233,
  // five rows of 24 plus the closing line.
  for (int x = 350; x <= 590; x += 80) EXPECT_EQ(CountColour(wrong, x, 113, x, 233, 0), 121) << x;
  // The headers are the trace panel's own, drawn in magenta 187 pixels higher.
  int headerInk = 0;
  for (int y = 117; y <= 134; ++y) {
    for (int x = 351; x <= 589; ++x) {
      // The grid's inner vertical lines are not part of the headings.
      if (x == 430 || x == 510) continue;
      // Comparing the two conditions catches missing pixels as well as extra ones.
      EXPECT_EQ(wrong.At(x, y) == 5, wrong.At(x, y + 187) == 8) << x << "," << y;
      headerInk += wrong.At(x, y) == 5 ? 1 : 0;
    }
  }
  // Without this, two blank heading rows would pass the comparison above.
  EXPECT_GT(headerInk, 0);
  for (int row = 1; row <= 4; ++row) {
    // The row numbers stand in the first column, 24 pixels apart: row 1 at y 146 and row 4 at y
    // 218.
    EXPECT_GT(CountColour(wrong, 387, 122 + 24 * row, 394, 129 + 24 * row, 5), 0) << row;
  }
  // The expected texts, not the learner's: 4+3 and 7 in row 1, the "no" word in row 2.
  auto ink = [&wrong](int x1, int y1, int x2, int y2) { return CountColour(wrong, x1, y1, x2, y2, 0); };
  // Characters start at x 440 and are 8 wide, so "4+3" has its 3 at 456 and nothing from 464 on.
  EXPECT_GT(ink(440, 146, 447, 153), 0);
  EXPECT_GT(ink(456, 146, 463, 153), 0);
  EXPECT_EQ(ink(464, 146, 509, 160), 0);
  EXPECT_GT(ink(520, 146, 527, 153), 0);
  EXPECT_EQ(ink(528, 146, 589, 160), 0);
  EXPECT_GT(ink(520, 170, 527, 177), 0);
  // The third cell has ink because "нет" has three letters; "да" would end at x 535.
  EXPECT_GT(ink(536, 170, 543, 177), 0);
  EXPECT_GT(ink(528, 194, 535, 201), 0);  // 13
  // Row 4 is unused and stays empty.
  EXPECT_EQ(ink(431, 210, 509, 232) + ink(511, 210, 589, 232), 0);
}

TEST(CheckSolution, TheYesWordIsShownAsAGlyphWord) {
  Flowtrace yes;
  // The empty answer makes a faultless table count as a wrong solution, which is what brings the
  // expected table onto the screen.
  SetSolution(yes, kYesTask, 10, "");
  Flowtrace no;
  SetSolution(no, kNoTask, 13, "");
  const auto yesRun = RunCheck(yes, "shot s.png\nkey Esc\n");
  const auto noRun = RunCheck(no, "shot s.png\nkey Esc\n");
  const auto& a = yesRun.Shot("s.png");
  const auto& b = noRun.Shot("s.png");
  EXPECT_GT(CountColour(a, 520, 170, 535, 177, 0), 0);
  // Ink alone would not tell the words apart, so the same three cells are compared between the two
  // runs.
  EXPECT_GT(screen_test::CountDifferences(a, b, 520, 170, 543, 177), 0);
  // A number below the word in row 3: 5 against 13.
  EXPECT_GT(CountColour(a, 520, 194, 527, 201, 0), 0);
  // The 5 fills one cell; the second would hold the 3 of 13 in the other task.
  EXPECT_EQ(CountColour(a, 528, 194, 535, 201, 0), 0);
}

}  // namespace
