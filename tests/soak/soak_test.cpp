// Each program under a long seeded stream of random input: nothing crashes, nothing leaks, and the
// program's own invariants hold after every event.
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/state/kit_state.h"
#include "kit/text/text.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/gridpaint/painter.h"
#include "programs/hanoi/game.h"
#include "programs/penplot/plotter.h"
#include "programs/plusminus/executor.h"
#include "tests/soak/soak_harness.h"

namespace {

using soak::Moment;
using soak::Require;

// Read afresh at every call, so ExpectClean compares the report with the same number the test gave
// to Run. A value without digits gives 0 through atol: Run then starts no program, and ExpectClean
// fails on the number of starts.
long Events() {
  const char* n = std::getenv("SOAK_EVENTS");
  return n != nullptr ? std::atol(n) : 20000;
}

// SOAK_SEED, read as decimal, replaces the fallback in every test. A violation's message names its
// seed, so setting that seed here and running the same test gives the same stream again.
uint32_t Seed(uint32_t fallback) {
  const char* s = std::getenv("SOAK_SEED");
  return s != nullptr ? static_cast<uint32_t>(std::strtoul(s, nullptr, 10)) : fallback;
}

// The checks read pixels only at Moment::Settled, because during a delay or an animation the
// screen may be half drawn while the state has already moved on.
int Pixel(int x, int y) { return kit::Screen().At(x, y); }

// Run catches violations and stalls and hands them back as text, so a soak fails its test only
// here. A stream cut short by one also shows as fewer events than Events().
void ExpectClean(const soak::Report& report) {
  std::cout << report.events << " events, " << report.starts << " starts, " << report.ownEnds
            << " ends by the program, " << report.closes << " window closes, " << report.virtualMs / 1000
            << " s of program time\n";
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.events, Events());
  EXPECT_GT(report.starts, 1) << "the stream never ended the program, so restarts went untested";
  EXPECT_EQ(kit::SavedImage::LiveCount(), 0);
}

// --- hanoi: the pegs' slots and counts, and the discs the screen shows for them ---

constexpr int kPegX[] = {0, 160, 320, 480};

// Works in three stages: ranges that hold at any moment, then the discs on the pegs once the
// program has settled, then the same discs on the screen. The early ranges also keep the array
// indexes of the later stages in bounds.
void CheckHanoi(const hanoi::Hanoi& h, Moment moment) {
  Require(h.DiscCount >= 0 && h.DiscCount <= hanoi::kMaxDiscs, "DiscCount " + std::to_string(h.DiscCount));
  Require(h.MoveText.size() <= 2, "MoveText of " + std::to_string(h.MoveText.size()) + " characters");
  Require(h.EndChoice <= 2, "EndChoice " + std::to_string(h.EndChoice));
  int total = 0;
  for (int p = 1; p <= 3; ++p) {
    const hanoi::Peg& peg = h.Pegs[static_cast<size_t>(p)];
    Require(peg.Count >= 0 && peg.Count <= hanoi::kMaxDiscs, "peg " + std::to_string(p) + " count out of range");
    total += peg.Count;
  }
  // A move takes a disc off one peg before it lands on another: only a waiting program adds up.
  if (moment != Moment::Settled) return;
  Require(total == h.DiscCount, "the pegs hold " + std::to_string(total) + " discs of " + std::to_string(h.DiscCount));
  // Indexed by the disc's number, from 1 to DiscCount, so element 0 stays unused and the array
  // needs one more than kMaxDiscs.
  std::array<int, hanoi::kMaxDiscs + 1> seen{};
  for (int p = 1; p <= 3; ++p) {
    const hanoi::Peg& peg = h.Pegs[static_cast<size_t>(p)];
    for (int k = 1; k <= peg.Count; ++k) {
      // k counts from the bottom of the peg, while slots fill downwards from 7: discs 3, 2, 1
      // stacked in that order stand in slots 7, 6 and 5. The disc under level k is therefore in
      // slot 9 - k.
      const char c = peg.Slots[static_cast<size_t>(8 - k)];
      // Must come before the count below, which uses the digit as an index into seen.
      Require(c >= '1' && c <= '0' + h.DiscCount, "peg " + std::to_string(p) + " holds '" + std::string(1, c) + "'");
      ++seen[static_cast<size_t>(c - '0')];
      if (k > 1)
        Require(c < peg.Slots[static_cast<size_t>(9 - k)],
                "a larger disc on a smaller one on peg " + std::to_string(p));
    }
  }
  // The total alone would accept disc 1 on pegs 1 and 2 with disc 3 on peg 3, which makes three
  // discs; here seen[1] is 2 and the check fails.
  for (int d = 1; d <= h.DiscCount; ++d)
    Require(seen[static_cast<size_t>(d)] == 1, "disc " + std::to_string(d) + " not on a peg exactly once");

  // Against the screen, while the game screen shows (its grey move box drawn, no help page).
  if (h.DiscCount == 0 || h.HelpImage.image != nullptr || Pixel(299, 419) != 8) return;
  for (int p = 1; p <= 3; ++p) {
    const hanoi::Peg& peg = h.Pegs[static_cast<size_t>(p)];
    for (int k = 1; k <= peg.Count; ++k) {
      const int d = peg.Slots[static_cast<size_t>(8 - k)] - '0';
      // A disc is drawn in the colour of its own number, so one pixel just inside its left edge
      // tells whether the right disc lies at this level.
      const int x = hanoi::DiscLeft(kPegX[p], d) + 2;
      const int y = hanoi::DiscTop(k) + 8;
      Require(Pixel(x, y) == d, "disc " + std::to_string(d) + " of peg " + std::to_string(p) + " not shown at (" +
                                    std::to_string(x) + "," + std::to_string(y) + ")");
    }
    // The level above the top disc must be black, which catches a disc that was moved away but not
    // erased. With two discs on the peg, level 3 is tested; a full peg has no such level.
    if (peg.Count < hanoi::kMaxDiscs) {
      const int y = hanoi::DiscTop(peg.Count + 1) + 8;
      Require(Pixel(kPegX[p] - 10, y) == 0, "a disc shown above the top of peg " + std::to_string(p));
    }
  }
}

TEST(Soak, Hanoi) {
  // Both count checks, not games or moves: a game that sees five checks before its first move adds
  // five. Only being above zero means anything.
  int games = 0, moved = 0;
  const soak::Report report = soak::Run<hanoi::Hanoi>(Seed(3), Events(), [&](const hanoi::Hanoi& h, Moment m) {
    CheckHanoi(h, m);
    games += h.DiscCount > 0 && h.MoveCount == 0;
    moved += h.MoveCount > 0;
  });
  ExpectClean(report);
  EXPECT_GT(games, 0) << "no game was started";
  EXPECT_GT(moved, 0) << "no disc was moved";
}

// --- flowtrace: the task the generator made, the table cursor and the texts ---

// "5+3", "8-2": the value; "12<5", "7<>7": whether the relation holds. False when it is neither.
bool Evaluate(const std::string& expression, int& value, bool& isRelation) {
  // The position is shared by the number reader and the operator loop, so each goes on where the
  // one before stopped.
  size_t i = 0;
  auto number = [&](int& out) {
    const size_t start = i;
    while (i < expression.size() && expression[i] >= '0' && expression[i] <= '9') ++i;
    // A number needs one to three digits, which also keeps std::stoi from throwing. A leading sign
    // is refused, so "-5+3" is not an expression.
    if (i == start || i - start > 3) return false;
    out = std::stoi(expression.substr(start, i - start));
    return true;
  };
  int a = 0, b = 0;
  if (!number(a)) return false;
  // Takes the longest run of operator characters, so "<>" is read as one operator, and "5+-3"
  // gives "+-", which matches no branch below and returns false.
  const size_t opStart = i;
  while (i < expression.size() && std::string("+-<>=").find(expression[i]) != std::string::npos) ++i;
  const std::string op = expression.substr(opStart, i - opStart);
  if (!number(b) || i != expression.size()) return false;
  // Set before the operator is known to be valid: "12<=5" sets it to true and still returns false.
  // Callers must look at the return value before using either result.
  isRelation = op != "+" && op != "-";
  if (op == "+")
    value = a + b;
  else if (op == "-")
    value = a - b;
  else if (op == "<")
    value = a < b;
  else if (op == ">")
    value = a > b;
  else if (op == "<>")
    value = a != b;
  else if (op == "=")
    value = a == b;
  else
    return false;
  return true;
}

void CheckFlowtrace(const flowtrace::Flowtrace& f, Moment moment) {
  Require(f.TaskMode >= 0 && f.TaskMode <= 4, "TaskMode " + std::to_string(f.TaskMode));
  Require(f.AnswerText.size() <= 2, "AnswerText of " + std::to_string(f.AnswerText.size()) + " characters");
  const int y = f.MenuCursorY;
  // Either 0 or one of six rows 29 pixels apart: 67, 96, 125, 154, 183 and 212.
  Require(y == 0 || (y >= 67 && y <= 212 && (y - 67) % 29 == 0), "MenuCursorY " + std::to_string(y));
  Require(f.CellColumn >= 0 && f.CellColumn <= 2 && f.CellRow >= 0 && f.CellRow <= 4,
          "trace table cell " + std::to_string(f.CellRow) + "," + std::to_string(f.CellColumn));
  for (const auto& row : f.EnteredTexts) {
    for (const kit::Text& t : row) Require(t.size() <= kit::Text::kMaxLength, "an entered text over 255 bytes");
  }
  // The last entry tells whether the table has been filled, since its filled value is 20 - 10 =
  // 10. Entry 10 is rightly 0 in a filled table and could not serve for this.
  if (f.OperandTable[20] != 0) {
    for (int i = 1; i <= 20; ++i) Require(f.OperandTable[static_cast<size_t>(i)] == i - 10, "OperandTable changed");
  }
  if (moment != Moment::Settled || f.ExpectedTexts[1][2].empty()) return;

  // The table's texts hold CP866 bytes, so the two words are converted once and compared as bytes;
  // only the failure message turns the text into UTF-8.
  const std::string yes = kit::Cp866("да").bytes();
  const std::string no = kit::Cp866("нет").bytes();
  Require(f.AnswerValue >= 1 && f.AnswerValue <= 40, "AnswerValue " + std::to_string(f.AnswerValue));
  bool ended = false;
  for (size_t row = 1; row <= 4; ++row) {
    const std::string expr = f.ExpectedTexts[row][1].bytes();
    const std::string value = f.ExpectedTexts[row][2].bytes();
    // Used rows must follow one another from row 1. A row with only one of its two texts is not
    // empty: it goes on to the checks below and fails there.
    if (expr.empty() && value.empty()) {
      ended = true;
      continue;
    }
    const std::string where =
        "row " + std::to_string(row) + " \"" + expr + "\" = \"" + kit::ToUtf8(f.ExpectedTexts[row][2]) + "\"";
    Require(!ended, "a used row after an empty one: " + where);
    int result = 0;
    bool relation = false;
    Require(Evaluate(expr, result, relation), "not an expression: " + where);
    // A relation gives 1 or 0 and must show as the yes or no word: "12<5" needs no. A sum must
    // show its decimal value and stay in 1..40, so "8-2" with "6" passes, while "5-5" fails even
    // with "0".
    if (relation) {
      Require(value == (result != 0 ? yes : no), "wrong yes/no: " + where);
    } else {
      Require(value == kit::IntToText(result).bytes(), "wrong value: " + where);
      Require(result >= 1 && result <= 40, "a partial sum out of 1..40: " + where);
    }
  }
}

TEST(Soak, Flowtrace) {
  // A set, because one task is seen at many checks and must count its mode once.
  std::set<int> modes;
  int tables = 0;
  const soak::Report report =
      soak::Run<flowtrace::Flowtrace>(Seed(5), Events(), [&](const flowtrace::Flowtrace& f, Moment m) {
        CheckFlowtrace(f, m);
        if (!f.ExpectedTexts[1][2].empty()) modes.insert(f.TaskMode);
        tables += f.TableVisited;
      });
  ExpectClean(report);
  EXPECT_GE(modes.size(), 2u) << "tasks of fewer than two modes were made";
  EXPECT_GT(tables, 0) << "the trace table was never left";
}

// --- gridpaint: the program cells and the cursor ---

void CheckGridpaint(const gridpaint::Painter& g, Moment moment) {
  Require(g.NumberText.size() <= 2, "NumberText of " + std::to_string(g.NumberText.size()) + " characters");
  Require(g.CursorCell >= 0 && g.CursorCell <= gridpaint::kCellCount, "CursorCell " + std::to_string(g.CursorCell));
  // 0 is accepted beside the listed rows, as CursorCell 0 is above, so a painter whose cursor has
  // no place yet passes.
  bool knownRow = g.CursorY == 0;
  for (int16_t rowY : gridpaint::kRowCursorY) knownRow = knownRow || g.CursorY == rowY;
  Require(knownRow, "CursorY " + std::to_string(g.CursorY));
  for (int i = 1; i <= gridpaint::kCellCount; ++i) {
    const gridpaint::ProgramCell& c = g.Cells[static_cast<size_t>(i)];
    const std::string cell = "cell " + std::to_string(i);
    Require(c.Letter == 0 || c.Letter == ' ' || (c.Letter >= 'A' && c.Letter <= 'O'),
            cell + " letter " + std::to_string(c.Letter));
    Require(c.Number >= 0 && c.Number <= 99, cell + " number " + std::to_string(c.Number));
    Require(c.Colour == 0 || c.Colour == 14 || c.Colour == 2 || c.Colour == 4 || c.Colour == 1,
            cell + " colour " + std::to_string(c.Colour));
  }
  // Cell 0 has no frame to look for. For other cells one pixel of the frame, 15 to the right of
  // the cursor's corner, must have colour 13.
  if (moment == Moment::Settled && g.CursorCell != 0) {
    Require(Pixel(g.CursorX + 15, g.CursorY) == 13, "no cursor frame on cell " + std::to_string(g.CursorCell));
  }
}

TEST(Soak, Gridpaint) {
  int written = 0;
  const soak::Report report =
      soak::Run<gridpaint::Painter>(Seed(7), Events(), [&](const gridpaint::Painter& g, Moment m) {
        CheckGridpaint(g, m);
        // Counts the checks that find the cursor beyond cell 1, not the commands written.
        written += g.CursorCell > 1;
      });
  ExpectClean(report);
  EXPECT_GT(written, 0) << "the cursor never left the first cell";
}

// --- plusminus: the program of at most five commands ---

void CheckPlusminus(const plusminus::Executor& e, Moment moment) {
  // After a run StepCount holds a mark instead of a number of commands, so both are allowed here,
  // and the checks that count commands skip the mark.
  Require(e.StepCount <= plusminus::kMaxSteps || e.StepCount == plusminus::kStepsAfterRun,
          "StepCount " + std::to_string(e.StepCount));
  const int used = std::min<int>(e.StepCount, plusminus::kMaxSteps);
  for (int i = 1; i <= plusminus::kMaxSteps; ++i) {
    const int16_t s = e.ProgramSteps[static_cast<size_t>(i)];
    Require(s == 0 || s == 3 || s == -2, "step " + std::to_string(i) + " is " + std::to_string(s));
  }
  // Five commands of +3 or -2 bound the total: 5 * 3 = 15 and 5 * -2 = -10.
  Require(e.Total >= -10 && e.Total <= 15, "Total " + std::to_string(e.Total));
  if (moment == Moment::Settled && e.StepCount <= plusminus::kMaxSteps) {
    // The marker moves 40 pixels for each command, so three commands put it 120 past its empty
    // place. Tested only when settled, as the count and the marker need not change together.
    Require(e.NextMarkerX == plusminus::kEmptyMarkerX + 40 * used,
            "NextMarkerX " + std::to_string(e.NextMarkerX) + " for " + std::to_string(used) + " commands");
    for (int i = 1; i <= used; ++i) {
      Require(e.ProgramSteps[static_cast<size_t>(i)] != 0, "command " + std::to_string(i) + " missing");
    }
  }
}

TEST(Soak, Plusminus) {
  int commands = 0;
  const soak::Report report =
      soak::Run<plusminus::Executor>(Seed(11), Events(), [&](const plusminus::Executor& e, Moment m) {
        CheckPlusminus(e, m);
        commands += e.StepCount > 0;
      });
  ExpectClean(report);
  EXPECT_GT(commands, 0) << "no command was ever given";
}

// --- penplot: the program cells and the cursor over them ---

void CheckPenplot(const penplot::Plotter& p, Moment moment) {
  for (int i = 1; i <= penplot::kCellCount; ++i) {
    const char c = p.Cells[static_cast<size_t>(i)];
    // Code 0 is tested apart because the string searched does not include its terminator.
    Require(c == 0 || std::string(" UDLRAB").find(c) != std::string::npos,
            "cell " + std::to_string(i) + " holds code " + std::to_string(static_cast<int>(c)));
  }
  if (p.CursorCell == 0) return;  // before the screen is drawn
  Require(p.CursorCell >= 1 && p.CursorCell <= penplot::kCellCount, "CursorCell " + std::to_string(p.CursorCell));
  const int row = p.CursorCell > penplot::kCellsPerRow ? 1 : 0;
  const int column = (p.CursorCell - 1) % penplot::kCellsPerRow;
  // Cell 1 lies at (102,374), and the first cell of the second row at (102,434). This is required
  // during delays too, so the program must change the cell and its coordinates with no wait in
  // between.
  Require(p.CursorX == 102 + 19 * column && p.CursorY == 374 + 60 * row,
          "cursor at (" + std::to_string(p.CursorX) + "," + std::to_string(p.CursorY) + ") for cell " +
              std::to_string(p.CursorCell));
  if (moment == Moment::Settled) {
    Require(Pixel(p.CursorX + 9, p.CursorY) == 13, "no cursor frame on cell " + std::to_string(p.CursorCell));
  }
}

TEST(Soak, Penplot) {
  int moved = 0;
  const soak::Report report = soak::Run<penplot::Plotter>(Seed(13), Events(), [&](const penplot::Plotter& p, Moment m) {
    CheckPenplot(p, m);
    moved += p.CursorCell > 1;
  });
  ExpectClean(report);
  EXPECT_GT(moved, 0) << "the cursor never left the first cell";
}

// Without a mouse driver the programs that use one take their other path.
kit::HeadlessOptions NoMouse() {
  kit::HeadlessOptions options;
  options.mouse = false;
  return options;
}

// Only the failure text is compared: ExpectClean would demand the full Events(), and this stream
// has a quarter of them, 5000 by default.
TEST(Soak, HanoiWithoutMouse) {
  EXPECT_EQ(soak::Run<hanoi::Hanoi>(Seed(17), Events() / 4, CheckHanoi, NoMouse()).failure, "");
}

TEST(Soak, FlowtraceWithoutMouse) {
  EXPECT_EQ(soak::Run<flowtrace::Flowtrace>(Seed(19), Events() / 4, CheckFlowtrace, NoMouse()).failure, "");
}

// plusminus only says it needs a mouse and ends at the next key, so every start draws its whole
// screen again: fewer events cover that path.
TEST(Soak, PlusminusWithoutMouse) {
  EXPECT_EQ(soak::Run<plusminus::Executor>(Seed(23), Events() / 20, CheckPlusminus, NoMouse()).failure, "");
}

}  // namespace
