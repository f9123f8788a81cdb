#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "programs/penplot/plotter.h"
#include "tests/support/screen_test.h"

namespace {

using kit::Framebuffer;
using screen_test::CountColour;

struct Session {
  std::unique_ptr<penplot::Plotter> plotter = std::make_unique<penplot::Plotter>();
  screen_test::ScriptRun run;
};

Session Play(const std::string& script) {
  Session s;
  penplot::Plotter* p = s.plotter.get();
  s.run = screen_test::RunScript([p] { p->Run(); }, script);
  return s;
}

// Keys that write the commands into cells 1, 2, .. (a blank as Space), moving on after each.
std::string ProgramKeys(const std::string& commands) {
  std::string line = "key";
  for (char c : commands) line += c == ' ' ? std::string(" Space Right") : std::string(" ") + c + " Right";
  return line + "\n";
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Segment {
  int x1, y1, x2, y2;  // one straight move between two nodes
};

// On a thick segment: the line itself and its neighbours across it.
bool OnSegment(const Segment& s, int x, int y) {
  const int lox = std::min(s.x1, s.x2), hix = std::max(s.x1, s.x2);
  const int loy = std::min(s.y1, s.y2), hiy = std::max(s.y1, s.y2);
  if (s.y1 == s.y2) return x >= lox && x <= hix && std::abs(y - s.y1) <= 1;
  return y >= loy && y <= hiy && std::abs(x - s.x1) <= 1;
}

// Checks that exactly the thick path (and the start dot) is red on the field.
void ExpectPath(const Framebuffer& f, const std::vector<Segment>& path, const std::string& name) {
  for (const Segment& s : path) {
    const int n = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
    for (int i = 0; i <= n; ++i) {
      const int x = s.x1 + (s.x2 - s.x1) * i / n, y = s.y1 + (s.y2 - s.y1) * i / n;
      const bool across = s.y1 == s.y2;
      ASSERT_EQ(f.At(x, y), 4) << name << " at " << x << "," << y;
      ASSERT_EQ(f.At(across ? x : x - 1, across ? y - 1 : y), 4) << name << " thick at " << x << "," << y;
      ASSERT_EQ(f.At(across ? x : x + 1, across ? y + 1 : y), 4) << name << " thick at " << x << "," << y;
    }
  }
  int stray = 0;
  for (int y = 45; y <= 335; ++y) {
    for (int x = 15; x <= 305; ++x) {
      if (f.At(x, y) != 4) continue;
      const bool dot = std::abs(x - 20) <= 2 && std::abs(y - 330) <= 2;
      bool on = dot;
      for (const Segment& s : path) on = on || OnSegment(s, x, y);
      if (!on) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << name << ": red pixels off the path";
  EXPECT_EQ(f.At(20, 330), 4) << name << ": the start dot";
}

// The cursor is the only light magenta in the program area, one 19x25 frame at (x, y).
void ExpectCursorAt(const Framebuffer& f, int x, int y, const std::string& name) {
  EXPECT_EQ(CountColour(f, 20, 349, 615, 459, 13), 2 * (19 + 25)) << name;
  EXPECT_EQ(CountColour(f, x, y, x + 19, y + 25, 13), 2 * (19 + 25)) << name;
}

TEST(PenplotScreen, StartScreen) {
  const Session s = Play("shot start.png\n");
  const Framebuffer& f = s.run.Shot("start.png");
  // Wide dots in blue: four in each 8x8 tile, at (0,0), (4,2), (0,4) and (4,6).
  EXPECT_EQ(f.At(8, 8), 1);
  EXPECT_EQ(f.At(12, 10), 1);
  EXPECT_EQ(f.At(9, 8), 0);
  EXPECT_EQ(CountColour(f, 0, 0, 7, 7, 1), 4);
  EXPECT_EQ(CountColour(f, 620, 460, 627, 467, 1), 4);
  // The field: grey grid on black, the red start dot at its lower left.
  for (int i = 0; i <= 7; ++i) {
    EXPECT_EQ(f.At(20 + 40 * i, 70), 8);
    EXPECT_EQ(f.At(35, 50 + 40 * i), 8);
  }
  EXPECT_EQ(CountColour(f, 21, 51, 59, 89, 0), 39 * 39);
  EXPECT_EQ(f.At(19, 200), 0);  // the field's black edge
  EXPECT_EQ(f.At(20, 330), 4);
  EXPECT_EQ(f.At(22, 330), 4);
  EXPECT_EQ(f.At(20, 328), 4);
  EXPECT_EQ(f.At(24, 330), 8);
  // Title in red, legend in brown, every piece at its place: glyphs, plain texts and the ";".
  struct Area {
    int x1, y, x2, colour;
  };
  const Area areas[] = {
      {148, 20, 155, 4},
      {165, 20, 172, 4},
      {315, 20, 322, 4},
      {340, 20, 347, 4},
      {400, 20, 407, 4},
      {420, 20, 467, 4},
      {410, 70, 433, 6},
      {442, 70, 481, 6},
      {482, 70, 489, 6},
      {474, 90, 481, 6},
      {482, 110, 489, 6},
      {490, 130, 497, 6},
      {505, 150, 536, 6},
      {537, 150, 544, 6},
      {512, 170, 543, 6},
      {544, 170, 551, 6},
      {378, 210, 433, 6},
      {442, 210, 513, 6},
      {514, 210, 521, 6},
      {338, 230, 433, 6},
      {499, 230, 506, 6},
      {394, 250, 433, 6},
      {489, 250, 536, 6},
      {538, 250, 545, 6},
      {370, 270, 417, 6},
      {426, 270, 433, 6},
      {512, 270, 559, 6},
      {561, 270, 568, 6},
      {362, 290, 417, 6},
      {537, 290, 584, 6},
      {594, 290, 601, 6},
      // Row labels and cell numbers in green.
      {42, 358, 81, 2},
      {34, 384, 89, 2},
      {42, 418, 81, 2},
      {34, 444, 89, 2},
      {109, 359, 116, 2},
      {599, 359, 614, 2},
      {105, 419, 120, 2},
  };
  for (const Area& a : areas) {
    EXPECT_GT(CountColour(f, a.x1, a.y, a.x2, a.y + 7, a.colour), 0) << a.x1 << "," << a.y;
  }
  // The cells: grey frames, empty command cells, the cursor on cell 1.
  EXPECT_EQ(f.At(20, 360), 8);
  EXPECT_EQ(f.At(615, 360), 8);
  EXPECT_EQ(f.At(615, 440), 8);
  EXPECT_EQ(CountColour(f, 103, 375, 120, 398, 0), 18 * 24);
  ExpectCursorAt(f, 102, 374, "start");
  EXPECT_EQ(s.plotter->CursorCell, 1);
  for (int i = 1; i <= penplot::kCellCount; ++i) EXPECT_EQ(s.plotter->Cells[static_cast<size_t>(i)], ' ');
}

// A plain text in the built-in font at (x, y), the way OutTextXY places it.
struct PlainText {
  int x, y;
  std::string text;
  int colour;
  int Right() const { return x + 8 * static_cast<int>(text.size()) - 1; }
};

// The plain texts drawn alone on black.
kit::Framebuffer PlainTextsAlone(const std::vector<PlainText>& texts) {
  const auto run = screen_test::RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        for (const PlainText& t : texts) {
          kit::SetColor(t.colour);
          kit::OutTextXY(t.x, t.y, kit::Text::FromBytes(t.text));
        }
        kit::ReadKey();
      },
      "");
  return run.result.screen;
}

// Pixels of the colour inside the rectangle that are set in one screen and not in the other.
int MaskDifferences(const Framebuffer& a, const Framebuffer& b, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += (a.At(x, y) == colour) != (b.At(x, y) == colour);
  }
  return n;
}

TEST(PenplotScreen, PlainTextsAndGlyphTextsKeepToTheirPlaces) {
  const Session s = Play("");
  const Framebuffer& f = s.run.result.screen;
  std::vector<PlainText> plain = {
      {148, 20, "= ", 4},
      {420, 20, "- 1 = ", 4},
      {410, 70, "U -", 6},
      {482, 70, ";", 6},
      {410, 90, "D -", 6},
      {474, 90, ";", 6},
      {410, 110, "L -", 6},
      {482, 110, ";", 6},
      {410, 130, "R -", 6},
      {490, 130, ";", 6},
      {410, 150, "A -", 6},
      {537, 150, ";", 6},
      {410, 170, "B -", 6},
      {544, 170, ";", 6},
      {378, 210, "ENTER -", 6},
      {514, 210, ";", 6},
      {338, 230, "BACK SPACE -", 6},
      {499, 230, ";", 6},
      {394, 250, "ESC -", 6},
      {538, 250, ";", 6},
      {426, 270, "-", 6},
      {561, 270, ";", 6},
      {426, 290, "-", 6},
      {594, 290, ";", 6},
  };
  for (int n = 1; n <= penplot::kCellCount; ++n) {
    const int x = 102 + 19 * ((n - 1) % 27), y = n <= 27 ? 349 : 409;
    plain.push_back({n >= 10 ? x + 3 : x + 7, y + 10, std::to_string(n), 2});
  }
  const Framebuffer alone = PlainTextsAlone(plain);
  // Each plain text to the pixel: a box two pixels wider on the left and one taller each way.
  for (const PlainText& t : plain) {
    EXPECT_EQ(MaskDifferences(f, alone, t.x - 2, t.y - 1, t.Right(), t.y + 8, t.colour), 0)
        << "\"" << t.text << "\" at " << t.x << "," << t.y;
  }
  // Every other pixel of the legend's brown, and of the rows' green, belongs to a glyph text that
  // starts at its x and ends before the next piece of its line.
  struct Box {
    int x1, y, x2, colour;
  };
  std::vector<Box> boxes = {
      {442, 70, 481, 6},
      {442, 90, 473, 6},
      {442, 110, 481, 6},
      {442, 130, 489, 6},
      {442, 150, 504, 6},
      {505, 150, 536, 6},
      {442, 170, 511, 6},
      {512, 170, 543, 6},
      {442, 210, 513, 6},
      {442, 230, 498, 6},
      {442, 250, 488, 6},
      {489, 250, 537, 6},
      {370, 270, 425, 6},
      {442, 270, 511, 6},
      {512, 270, 560, 6},
      {362, 290, 425, 6},
      {442, 290, 536, 6},
      {537, 290, 593, 6},
      // Row labels inside their frames: number label from (42, y+9), command label from (34, y+10).
      {42, 358, 101, 2},
      {34, 384, 101, 2},
      {42, 418, 101, 2},
      {34, 444, 101, 2},
  };
  // Every letter touches its cell's left column, so a glyph text shows where it starts.
  for (const Box& b : boxes) EXPECT_GT(CountColour(f, b.x1, b.y, b.x1, b.y + 7, b.colour), 0) << b.x1 << "," << b.y;
  // Each line's ";" stands right after its last word: the cell before it holds a letter.
  for (const PlainText& t : plain) {
    if (t.text == ";") {
      EXPECT_GT(CountColour(f, t.x - 8, t.y, t.x - 2, t.y + 7, 6), 0) << "\";\" at " << t.x << "," << t.y;
    }
  }
  for (const PlainText& t : plain) boxes.push_back({t.x, t.y, t.Right(), t.colour});
  int stray = 0;
  for (int y = 0; y < 470; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int c = f.At(x, y);
      if (c != 6 && c != 2) continue;
      bool inside = false;
      for (const Box& b : boxes) {
        inside = inside || (c == b.colour && x >= b.x1 && x <= b.x2 && y >= b.y && y <= b.y + 7);
      }
      if (!inside) {
        ADD_FAILURE() << "colour " << c << " at " << x << "," << y << " outside every text";
        if (++stray > 5) return;
      }
    }
  }
}

TEST(PenplotRun, DrawsThePathAndStopsAtTheEdge) {
  struct Case {
    const char* name;
    std::string commands;
    std::vector<Segment> path;
  };
  const Case cases[] = {
      {"right then up", "RU", {{20, 330, 60, 330}, {60, 330, 60, 290}}},
      {"pen up moves without a line", "ARBU", {{60, 330, 60, 290}}},
      {"eight ups stop at the top", "UUUUUUUUR", {{20, 330, 20, 50}}},
      {"seven rights reach the right edge", "RRRRRRRRU", {{20, 330, 300, 330}}},
      {"left first draws nothing", "LR", {}},
      {"down first draws nothing", "DU", {}},
      {"blank cells do nothing", "R RU", {{20, 330, 100, 330}, {100, 330, 100, 290}}},
      {"the second row runs on", "R" + std::string(26, ' ') + "U", {{20, 330, 60, 330}, {60, 330, 60, 290}}},
      {"cell 54 runs", std::string(53, ' ') + "U", {{20, 330, 20, 290}}},
      {"a square", "URDL", {{20, 330, 20, 290}, {20, 290, 60, 290}, {60, 290, 60, 330}, {60, 330, 20, 330}}},
  };
  for (const Case& c : cases) {
    const Session s = Play(ProgramKeys(c.commands) + "key Enter\n");
    ExpectPath(s.run.result.screen, c.path, c.name);
  }
}

TEST(PenplotRun, RunningAgainRedrawsTheFieldFromTheStart) {
  // The pen is down again at every start, also after a program that lifted it.
  const Session s = Play(ProgramKeys("RUA") + "key Enter\nshot first.png\nkey Enter\nshot second.png\n");
  ExpectPath(s.run.Shot("second.png"), {{20, 330, 60, 330}, {60, 330, 60, 290}}, "run again");
  EXPECT_EQ(screen_test::CountDifferences(s.run.Shot("first.png"), s.run.Shot("second.png")), 0);
  // After an edit, a new run wipes the old lines.
  const Session edited = Play("key R Enter U Enter\n");
  ExpectPath(edited.run.result.screen, {{20, 330, 20, 290}}, "edited");
  EXPECT_EQ(edited.plotter->Cells[1], 'U');
}

TEST(PenplotKeys, EveryCommandKeyOnBothLayoutsWritesItsLatinCapital) {
  struct Case {
    std::string keys;
    char command;
  };
  const std::vector<Case> cases = {
      {"#85", 'U'},
      {"#117", 'U'},
      {"#131", 'U'},
      {"#163", 'U'},
      {"#68", 'D'},
      {"#100", 'D'},
      {"#130", 'D'},
      {"#162", 'D'},
      {"#76", 'L'},
      {"#108", 'L'},
      {"#132", 'L'},
      {"#164", 'L'},
      {"#82", 'R'},
      {"#114", 'R'},
      {"#138", 'R'},
      {"#170", 'R'},
      {"#65", 'A'},
      {"#97", 'A'},
      {"#148", 'A'},
      {"#228", 'A'},
      {"#66", 'B'},
      {"#98", 'B'},
      {"#136", 'B'},
      {"#168", 'B'},
      // Letters as typed, and extended keys whose second code is a command letter.
      {"г", 'U'},
      {"Г", 'U'},
      {"u", 'U'},
      {"Insert", 'R'},
      {"F7", 'A'},
      {"F8", 'B'},
  };
  for (const Case& c : cases) {
    const Session s = Play("key " + c.keys + "\n");
    const Session latin = Play(std::string("key ") + c.command + "\n");
    EXPECT_EQ(s.plotter->Cells[1], c.command) << c.keys;
    EXPECT_EQ(s.plotter->CursorCell, 1) << c.keys;
    EXPECT_EQ(screen_test::CountDifferences(s.run.result.screen, latin.run.result.screen), 0) << c.keys;
  }
  // The letter is drawn in red in the cell, and the cursor stays on it.
  const Session u = Play("key U\n");
  EXPECT_GT(CountColour(u.run.result.screen, 109, 384, 116, 391, 4), 5);
  EXPECT_EQ(CountColour(u.run.result.screen, 103, 375, 120, 398, 4),
            CountColour(u.run.result.screen, 109, 384, 116, 391, 4));
  ExpectCursorAt(u.run.result.screen, 102, 374, "after U");
}

TEST(PenplotKeys, OtherKeysDoNothing) {
  const Session start = Play("");
  for (const char* keys :
       {"x", "H", "P", "S", "e", "0", "Tab", "Up", "Down", "Home", "Delete", "F1", "F5", "е", "#0", "#255"}) {
    const Session s = Play(std::string("key ") + keys + "\n");
    EXPECT_FALSE(s.run.result.programEnded) << keys;
    EXPECT_EQ(screen_test::CountDifferences(s.run.result.screen, start.run.result.screen), 0) << keys;
    EXPECT_EQ(s.plotter->Cells, start.plotter->Cells) << keys;
    EXPECT_EQ(s.plotter->CursorCell, 1) << keys;
  }
}

TEST(PenplotKeys, ANewCommandOrSpaceReplacesWhatTheCellShowed) {
  struct Case {
    std::string keys, sameAs;
  };
  const Case cases[] = {
      {"D L", "L"},
      {"R Space", ""},
      // After a run the line style is thick; the cell and its cursor frame must not suffer from it.
      {"R Enter U", "U Enter"},
      {"R Enter Right", "R Right Enter"},
  };
  for (const Case& c : cases) {
    const Session s = Play("key " + c.keys + "\n");
    const Session ref = Play(c.sameAs.empty() ? "" : "key " + c.sameAs + "\n");
    EXPECT_EQ(screen_test::CountDifferences(s.run.result.screen, ref.run.result.screen, 0, 340, 639, 479), 0)
        << c.keys << ": " << screen_test::DescribeDifferences(s.run.result.screen, ref.run.result.screen);
  }
}

TEST(PenplotKeys, CursorWrapsBetweenTheRowsAndStopsAtBothEnds) {
  struct Case {
    std::string name, keys;
    int cell, x, y;
  };
  const Case cases[] = {
      {"cell 27", Repeat(" Right", 26), 27, 596, 374},
      {"right on 27", Repeat(" Right", 27), 28, 102, 434},
      {"left on 28", Repeat(" Right", 27) + " Left", 27, 596, 374},
      {"left on 1", " Left", 1, 102, 374},
      {"right then left", " Right Right Left", 2, 121, 374},
      {"cell 54", Repeat(" Right", 53), 54, 596, 434},
      {"right on 54", Repeat(" Right", 60), 54, 596, 434},
      {"M and K act as the arrows", " M M M K", 3, 140, 374},
  };
  for (const Case& c : cases) {
    const Session s = Play("key" + c.keys + "\n");
    EXPECT_EQ(s.plotter->CursorCell, c.cell) << c.name;
    EXPECT_EQ(s.plotter->CursorX, c.x) << c.name;
    EXPECT_EQ(s.plotter->CursorY, c.y) << c.name;
    ExpectCursorAt(s.run.result.screen, c.x, c.y, c.name);
    // The cells it left have their grey frames back.
    EXPECT_EQ(s.run.result.screen.At(c.x == 102 ? 140 : c.x - 10, c.y), 8) << c.name;
  }
  // A command written after wrapping lands in the cell under the cursor.
  const Session s = Play("key" + Repeat(" Right", 27) + " U\n");
  EXPECT_EQ(s.plotter->Cells[28], 'U');
  EXPECT_EQ(s.plotter->Cells[27], ' ');
}

TEST(PenplotKeys, BackspaceReturnsToTheStartScreen) {
  const Session s =
      Play("shot start.png\n" + ProgramKeys("RUARBD") + "key Enter Right Right\nkey Backspace\nshot cleared.png\n");
  EXPECT_EQ(screen_test::CountDifferences(s.run.Shot("start.png"), s.run.Shot("cleared.png")), 0)
      << screen_test::DescribeDifferences(s.run.Shot("start.png"), s.run.Shot("cleared.png"));
  EXPECT_EQ(s.plotter->CursorCell, 1);
  EXPECT_EQ(s.plotter->CursorX, 102);
  EXPECT_EQ(s.plotter->CursorY, 374);
  for (int i = 1; i <= penplot::kCellCount; ++i) EXPECT_EQ(s.plotter->Cells[static_cast<size_t>(i)], ' ');
  // A run after the clearing draws nothing.
  const Session again = Play(ProgramKeys("RU") + "key Backspace Enter\n");
  ExpectPath(again.run.result.screen, {}, "after Backspace");
}

TEST(PenplotKeys, EscEndsTheProgramWithCodeZero) {
  const Session s = Play(ProgramKeys("RU") + "key Enter Esc U\n");
  EXPECT_TRUE(s.run.result.programEnded);
  EXPECT_EQ(s.run.result.status, 0);
  EXPECT_EQ(s.plotter->Cells[3], ' ');  // nothing is read after Esc
}

}  // namespace
