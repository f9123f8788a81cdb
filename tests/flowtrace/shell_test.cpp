// The mode dialog, the main screen, the menu loop and the help page, driven through the runner.
#include <string>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/screen_test.h"

namespace {

using flowtrace::Flowtrace;
using kit::Framebuffer;
using screen_test::CountColour;
using screen_test::CountDifferences;

struct Flow {
  Flowtrace f;
  screen_test::ScriptRun run;
};

// The whole program on a script; f is kept so its state can be read afterwards.
void RunFlow(Flow& flow, const std::string& script, bool mouse = true, uint32_t seed = 11) {
  flow.run =
      screen_test::RunScript([&flow] { flow.f.Run(); }, script, kit::HeadlessOptions{.mouse = mouse, .seed = seed});
  ASSERT_NE(flow.run.result.status, 2) << flow.run.result.message;
}

// Pixels of colour 1 on the left side of a dotted selection frame inside the button at (x, y).
int FrameInk(const Framebuffer& s, int x, int y) { return CountColour(s, x + 2, y + 2, x + 2, y + 18, 1); }

constexpr int kDialogYs[] = {185, 225, 265, 305};
constexpr int kMenuYs[] = {67, 96, 125, 154, 183, 212};

void ExpectDialogFrameOn(const Framebuffer& s, int option) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    if (i + 1 == option) {
      EXPECT_GT(FrameInk(s, 230, kDialogYs[i]), 4);
    } else {
      EXPECT_EQ(FrameInk(s, 230, kDialogYs[i]), 0);
    }
  }
}

void ExpectMenuFrameOn(const Framebuffer& s, int item) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    if (i + 1 == item) {
      EXPECT_GT(FrameInk(s, 350, kMenuYs[i]), 4);
    } else {
      EXPECT_EQ(FrameInk(s, 350, kMenuYs[i]), 0);
    }
  }
}

bool IsMainScreen(const Framebuffer& s) { return s.At(0, 0) == 1 && s.At(639, 479) == 1 && s.At(25, 52) == 1; }

TEST(ModeDialog, PanelButtonsAndFrameOnTheFirstOption) {
  Flow flow;
  RunFlow(flow, "shot dialog.png\n");
  const Framebuffer& s = flow.run.Shot("dialog.png");
  EXPECT_EQ(s.At(5, 5), 8);
  EXPECT_EQ(s.At(200, 120), 1);  // panel border
  EXPECT_EQ(s.At(440, 350), 1);
  EXPECT_EQ(s.At(320, 130), 3);  // panel inside
  EXPECT_EQ(s.At(447, 127), 0);  // shadow, 7 in from the top right
  EXPECT_EQ(s.At(447, 126), 8);
  EXPECT_EQ(s.At(207, 357), 0);
  EXPECT_EQ(s.At(206, 357), 8);
  for (int y : kDialogYs) {
    SCOPED_TRACE(y);
    EXPECT_EQ(s.At(230, y + 10), 7);  // raised: light left and top, dark right and bottom
    EXPECT_EQ(s.At(300, y), 7);
    EXPECT_EQ(s.At(412, y + 10), 8);
    EXPECT_EQ(s.At(300, y + 20), 8);
    EXPECT_GT(CountColour(s, 240, y + 6, 400, y + 13, 1), 20);  // a blue label
  }
  EXPECT_GT(CountColour(s, 293, 151, 360, 158, 4), 20);  // the red title
  ExpectDialogFrameOn(s, 1);
  EXPECT_EQ(flow.f.TaskMode, 0);
}

TEST(ModeDialog, FrameWrapsBothWaysAndLettersActAsArrows) {
  struct Case {
    const char* keys;
    int option;
  } cases[] = {
      {"key Down Down Down", 4},
      {"key Down Down Down Down", 1},
      {"key Up", 4},
      {"key Up Up Up Up", 1},
      {"type PP", 3},
      {"type H", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Flow flow;
    RunFlow(flow, std::string(c.keys) + "\nshot s.png\n");
    ExpectDialogFrameOn(flow.run.Shot("s.png"), c.option);
  }
}

TEST(ModeDialog, ClicksChooseByBandWhateverTheXAndOnlyInsideTheRows) {
  struct Case {
    int x, y;
    int mode;  // 0: nothing chosen
  } cases[] = {
      {10, 190, 1},  {639, 186, 1}, {300, 204, 1}, {320, 185, 0}, {320, 205, 0}, {320, 215, 0},
      {320, 226, 2}, {320, 270, 3}, {320, 324, 4}, {320, 325, 0}, {320, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Flow flow;
    RunFlow(flow, "mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\ndown\nup\nshot s.png\n");
    EXPECT_EQ(flow.f.TaskMode, c.mode);
    EXPECT_EQ(flow.run.result.programEnded, c.mode == 4);
    if (c.mode == 0) ExpectDialogFrameOn(flow.run.Shot("s.png"), 1);
    if (c.mode == 1 || c.mode == 2 || c.mode == 3) {
      EXPECT_TRUE(IsMainScreen(flow.run.Shot("s.png")));
    }
  }
}

TEST(ModeDialog, EnterChoosesTheFramedOptionAndEscAndOptionFourEndTheProgram) {
  struct Case {
    const char* keys;
    int mode;
  } cases[] = {
      {"key Enter", 1},    {"key Down Enter", 2}, {"key Up Up Enter", 3},
      {"key Up Enter", 4}, {"key Esc", 4},        {"key Down Down Esc", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Flow flow;
    RunFlow(flow, std::string(c.keys) + "\nshot s.png\n");
    EXPECT_EQ(flow.f.TaskMode, c.mode);
    if (c.mode == 4) {
      EXPECT_TRUE(flow.run.result.programEnded);
      EXPECT_EQ(flow.run.result.status, 0);
    } else {
      EXPECT_FALSE(flow.run.result.programEnded);
      EXPECT_TRUE(IsMainScreen(flow.run.Shot("s.png")));
    }
  }
}

TEST(MainScreen, BordersPanelsButtonsAndGreyedCheckItem) {
  Flow flow;
  RunFlow(flow, "key Enter\nshot main.png\n");
  const Framebuffer& s = flow.run.Shot("main.png");
  EXPECT_TRUE(IsMainScreen(s));
  EXPECT_EQ(s.At(320, 0), 1);
  EXPECT_EQ(s.At(0, 240), 1);
  EXPECT_EQ(s.At(10, 40), 8);   // the inside of the border
  EXPECT_EQ(s.At(205, 15), 1);  // title bar
  EXPECT_GT(CountColour(s, 225, 18, 408, 25, 4), 40);
  for (auto [x1, y1, x2, y2] :
       {std::array{25, 52, 300, 457}, std::array{330, 277, 610, 457}, std::array{330, 52, 610, 247}}) {
    EXPECT_EQ(s.At(x1, y1), 1);
    EXPECT_EQ(s.At(x2, y2), 1);
    EXPECT_EQ(s.At(x2 + 7, y2 + 7), 0);
  }
  for (int y : kMenuYs) {
    SCOPED_TRACE(y);
    EXPECT_EQ(s.At(350, y + 10), 7);
    EXPECT_EQ(s.At(591, y + 10), 8);
    EXPECT_EQ(s.At(470, y + 20), 8);
  }
  // Labels: red, blue, blue, grey check, yellow help, red leave.
  const int labelColours[] = {4, 1, 1, 8, 14, 4};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_GT(CountColour(s, 380, kMenuYs[i] + 6, 560, kMenuYs[i] + 14, labelColours[i]), 15);
  }
  EXPECT_EQ(CountColour(s, 380, 160, 560, 168, 1), 0);
  // Trace table: grey cells, dark grey grid, raised buttons below.
  EXPECT_EQ(s.At(470, 336), 7);
  EXPECT_EQ(s.At(430, 336), 8);
  EXPECT_EQ(s.At(350, 438), 7);
  EXPECT_EQ(s.At(591, 438), 8);
  ExpectMenuFrameOn(s, 1);
  EXPECT_EQ(flow.f.MenuCursorY, 67);
  // A task is on the chart.
  EXPECT_GT(CountColour(s, 26, 53, 299, 456, 6), 1000);
}

// The title's overlay puts its "-" in one cell (305..312): as a hyphen it needs a letter in the
// cells on both sides; a dash between blank cells would read as a dash between the words.
TEST(MainScreen, TitleOverlayMarksSitOnTheTitlesCells) {
  Flow flow;
  RunFlow(flow, "key Enter\nshot main.png\n");
  const Framebuffer& s = flow.run.Shot("main.png");
  EXPECT_GT(CountColour(s, 305, 18, 312, 25, 4), 2);  // the hyphen
  EXPECT_GT(CountColour(s, 297, 18, 304, 25, 4), 4);  // a letter left of it
  EXPECT_GT(CountColour(s, 313, 18, 320, 25, 4), 4);  // and right of it
  EXPECT_GT(CountColour(s, 225, 18, 232, 25, 4), 2);  // the "=" marks
  EXPECT_GT(CountColour(s, 401, 18, 408, 25, 4), 2);
  // Nothing else of the title runs into the cells beside the "=" marks.
  EXPECT_EQ(CountColour(s, 233, 18, 240, 25, 4), 0);
  EXPECT_EQ(CountColour(s, 393, 18, 400, 25, 4), 0);
}

// The dialog and the main screen drawn again by hand, step after step at their given points, with
// the program's wording; the program's screens must be the same pixel for pixel (the chart in the
// left panel aside).
void Wipe() {
  kit::SetColor(8);
  for (int y = 0; y <= 480; ++y) kit::Line(0, y, 640, y);
}

void Label(int x, int y, int colour, kit::GlyphLiteral text) { kit::DrawGlyphText(x, y, colour, kit::Glyphs(text)); }

TEST(Screens, DialogAndMainScreenMatchTheirStepByStepDrawing) {
  Flow flow;
  RunFlow(flow, "shot dialog.png\nkey Enter\nshot main.png\n");
  Flowtrace w;  // only for its widgets
  const auto dialog = screen_test::RunScript(
      [&w] {
        kit::InitGraph(0, 0, "");
        Wipe();
        kit::SetFillStyle(1, 8);
        kit::FloodFill(1, 1, 1);
        w.DrawPanel(200, 120, 440, 350);
        for (int y : kDialogYs) w.DrawMenuButton(230, y, 7, 8, 182);
        kit::SetTextJustify(1, 1);
        kit::SetColor(4);
        Label(293, 151, 4, "Задания");
        kit::OutTextXY(353, 155, kit::Text(":"));
        kit::SetColor(1);
        Label(253, 191, 1, "Линейный алгоритм");
        Label(253, 231, 1, "Задачи с условием");
        Label(264, 271, 1, "Разные ветвления");
        Label(248, 311, 1, "Выйти из программы");
        w.DrawMenuSelection(230, 185, 182, 1);
      },
      "");
  EXPECT_EQ(CountDifferences(flow.run.Shot("dialog.png"), dialog.result.screen), 0)
      << screen_test::DescribeDifferences(flow.run.Shot("dialog.png"), dialog.result.screen);

  const auto main = screen_test::RunScript(
      [&w] {
        kit::InitGraph(0, 0, "");
        Wipe();
        kit::SetTextJustify(0, 2);
        kit::SetColor(1);
        kit::Line(0, 0, 640, 0);
        kit::Line(639, 0, 639, 480);
        kit::Line(639, 479, 0, 479);
        kit::Line(0, 479, 0, 0);
        kit::SetFillStyle(1, 8);
        kit::FloodFill(1, 1, 1);
        w.DrawPanel(205, 15, 425, 28);
        kit::SetColor(4);
        Label(241, 18, 4, "    Блок схемы");
        kit::OutTextXY(225, 18, kit::Text("=         -           ="));
        w.DrawPanel(25, 52, 300, 457);
        w.DrawPanel(330, 277, 610, 457);
        w.DrawPanel(330, 52, 610, 247);
        kit::SetFillStyle(1, 7);
        kit::Bar(350, 300, 590, 420);
        w.DrawMenuButton(350, 428, 7, 8, 116);
        w.DrawMenuButton(475, 428, 7, 8, 116);
        for (int y : kMenuYs) w.DrawMenuButton(350, y, 7, 8, 241);
        // The trace panel in its normal colours, with the six menu labels.
        kit::SetColor(8);
        for (int y : {300, 324, 348, 372, 396, 420}) kit::Line(350, y, 590, y);
        for (int x : {350, 430, 510, 590}) kit::Line(x, 300, x, 420);
        Label(355, 286, 8, "Таблица выполнения");
        kit::SetTextJustify(1, 1);
        Label(357, 434, 8, "Стереть");
        kit::OutTextXY(437, 438, kit::Text("(BkSp)"));
        Label(493, 434, 8, "Выход");
        kit::OutTextXY(554, 438, kit::Text("(ESC)"));
        kit::SetTextJustify(0, 2);
        Label(363, 304, 8, "Номер");
        Label(363, 314, 8, "строки");
        Label(442, 304, 8, "Что");
        Label(442, 314, 8, "считаем");
        Label(521, 304, 8, "Что");
        Label(521, 314, 8, "вышло");
        for (int row = 1; row <= 4; ++row) kit::OutTextXY(387, 333 + 24 * (row - 1), kit::IntToText(row));
        kit::SetTextJustify(1, 1);
        Label(401, 74, 4, "Ещё задача  новая");
        kit::OutTextXY(489, 79, kit::Text("-"));
        Label(402, 103, 1, "Заполнить таблицу");
        Label(416, 131, 1, "Записать ответ");
        Label(436, 160, 8, "Проверить");
        Label(448, 189, 14, "Помощь");
        Label(392, 218, 4, "Назад к выбору задач");
        w.DrawMenuSelection(350, 67, 241, 1);
      },
      "");
  const Framebuffer& shot = flow.run.Shot("main.png");
  const Framebuffer& want = main.result.screen;
  EXPECT_EQ(CountDifferences(shot, want, 0, 0, 639, 52), 0) << screen_test::DescribeDifferences(shot, want);
  EXPECT_EQ(CountDifferences(shot, want, 0, 0, 25, 479), 0);
  EXPECT_EQ(CountDifferences(shot, want, 0, 457, 639, 479), 0);
  EXPECT_EQ(CountDifferences(shot, want, 300, 0, 639, 479), 0) << screen_test::DescribeDifferences(shot, want);
}

TEST(MenuLoop, FrameWrapsAndLettersActAsArrows) {
  struct Case {
    const char* keys;
    int item;
  } cases[] = {
      {"key Down Down Down Down Down", 6},
      {"key Down Down Down Down Down Down", 1},
      {"key Up", 6},
      {"key Up Up Up Up Up Up", 1},
      {"type PPH", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Flow flow;
    RunFlow(flow, std::string("key Enter\n") + c.keys + "\nshot s.png\n");
    ExpectMenuFrameOn(flow.run.Shot("s.png"), c.item);
    EXPECT_EQ(flow.f.MenuCursorY, kMenuYs[c.item - 1]);
  }
}

TEST(MenuLoop, ClicksOnEdgeRowsOrBesideTheButtonsDoNothing) {
  for (auto [x, y] : {std::pair{400, 67}, std::pair{400, 87}, std::pair{350, 77}, std::pair{591, 77},
                      std::pair{400, 90}, std::pair{400, 212}, std::pair{400, 232}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    Flow flow;
    RunFlow(flow, "key Enter\nshot before.png\nmouse " + std::to_string(x) + " " + std::to_string(y) +
                      "\ndown\nup\nwait 1000\nshot after.png\n");
    const Framebuffer& before = flow.run.Shot("before.png");
    const Framebuffer& after = flow.run.Shot("after.png");
    EXPECT_EQ(CountDifferences(before, after), 0) << screen_test::DescribeDifferences(before, after);
  }
}

TEST(MenuLoop, ClickOnTheLeaveItemGoesBackToTheDialogAndEscAsWell) {
  for (const char* input : {"mouse 400 222\ndown\nup", "key Esc", "key Up Enter"}) {
    SCOPED_TRACE(input);
    Flow flow;
    RunFlow(flow, std::string("key Enter\n") + input + "\nwait 700\nshot s.png\n");
    const Framebuffer& s = flow.run.Shot("s.png");
    EXPECT_FALSE(IsMainScreen(s));
    ExpectDialogFrameOn(s, 1);
  }
}

// The menu reads the button, not clicks: holding it on item 1 makes a new task on every pass, and
// a pass lasts 0.6 s because of the press animation. Counted against tasks made by Enter from the
// same seed: 1150 ms of holding covers two passes, 1250 ms three.
TEST(MenuLoop, HeldButtonOnNewTaskActsOnEveryPassOfSixTenthsOfASecond) {
  auto held = [](int ms) {
    Flow flow;
    RunFlow(flow, "key Enter\nmouse 400 77\ndown\nwait " + std::to_string(ms) + "\nup\nshot s.png\n", true, 5);
    return flow.f.ExpectedTexts;
  };
  auto byEnter = [](int presses) {
    Flow flow;
    std::string script = "key Enter\n";
    for (int i = 0; i < presses; ++i) script += "key Enter\n";
    RunFlow(flow, script, true, 5);
    return flow.f.ExpectedTexts;
  };
  const auto tasks = std::array{byEnter(0), byEnter(1), byEnter(2), byEnter(3), byEnter(4)};
  EXPECT_NE(tasks[2], tasks[3]);
  EXPECT_EQ(held(1150), tasks[2]);
  EXPECT_EQ(held(1250), tasks[3]);
  EXPECT_EQ(held(1850), tasks[4]);
}

TEST(MenuLoop, CheckItemStaysOffUntilTableAndAnswerAreBothDone) {
  Flow flow;
  // Item 4 by Enter and by click does nothing at first; the table is visited (Enter on item 2,
  // Esc), the answer given (item 3, digits, Enter), and the label lights up; a new task greys it.
  RunFlow(flow,
          "key Enter\nkey Down Down Down Enter\nmouse 400 164\ndown\nup\nshot off.png\n"
          "key Up Up Enter\nkey Esc\nshot table.png\nkey Down Enter\nwait 300\nkey 1 Enter\nshot on.png\n");
  EXPECT_TRUE(IsMainScreen(flow.run.Shot("off.png")));
  EXPECT_EQ(CountColour(flow.run.Shot("off.png"), 380, 160, 560, 168, 1), 0);
  EXPECT_EQ(CountColour(flow.run.Shot("table.png"), 380, 160, 560, 168, 1), 0);
  EXPECT_TRUE(flow.f.TableVisited);
  EXPECT_TRUE(flow.f.AnswerEntered);
  EXPECT_GT(CountColour(flow.run.Shot("on.png"), 380, 160, 560, 168, 1), 15);

  Flow again;
  RunFlow(again,
          "key Enter\nkey Down Enter\nkey Esc\nkey Down Enter\nwait 300\nkey 1 Enter\n"
          "key Up Up Enter\nwait 700\nshot s.png\n");
  EXPECT_FALSE(again.f.TableVisited);
  EXPECT_FALSE(again.f.AnswerEntered);
  EXPECT_EQ(CountColour(again.run.Shot("s.png"), 380, 160, 560, 168, 1), 0);
}

// A new task empties the trace texts, so its table must show empty too: entries of the old task
// left on the screen would look filled while the check takes them as empty.
TEST(MenuLoop, NewTaskBlanksTheOldTasksEntriesInTheTable) {
  const std::string fill = "key Enter\nshot fresh.png\nkey Down Enter\ntype 3+4\nkey Right\ntype 7\nkey Esc\n";
  for (const std::string newTask : {"key Up Enter\n", "mouse 400 77\ndown\nup\n"}) {
    SCOPED_TRACE(newTask);
    Flow flow;
    std::string script = fill;
    script += "shot filled.png\n";
    script += newTask;
    script += "shot new.png\n";
    RunFlow(flow, script);
    const Framebuffer& filled = flow.run.Shot("filled.png");
    const Framebuffer& fresh = flow.run.Shot("fresh.png");
    EXPECT_GT(CountColour(filled, 431, 325, 509, 347, 0), 10);  // the old entries were drawn
    EXPECT_GT(CountColour(filled, 511, 325, 589, 347, 0), 5);
    EXPECT_EQ(CountDifferences(flow.run.Shot("new.png"), fresh, 330, 277, 610, 457), 0);
    EXPECT_EQ(flow.f.EnteredTexts[1][1], kit::Text(""));
  }
}

TEST(HelpScreen, OpensOnF1SemicolonOrTheItemAndAnyKeyPutsThePanelBackExactly) {
  struct Case {
    const char* open;
    const char* close;
  } cases[] = {
      {"key F1", "key F1"},
      {"type ;", "key Down"},
      {"key F1", "type P"},
      {"key Up Up Enter", "key Esc"},
      {"mouse 400 193\ndown\nup", "key Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    Flow flow;
    RunFlow(flow, std::string("key Enter\nshot before.png\n") + c.open + "\nwait 700\nshot help.png\n" + c.close +
                      "\nshot after.png\n");
    const Framebuffer& before = flow.run.Shot("before.png");
    const Framebuffer& help = flow.run.Shot("help.png");
    const Framebuffer& after = flow.run.Shot("after.png");
    EXPECT_GT(CountColour(help, 26, 53, 299, 456, 14), 100);  // the yellow key names
    EXPECT_GT(CountColour(help, 26, 70, 299, 80, 10), 50);    // the green title
    EXPECT_EQ(CountColour(help, 26, 53, 299, 456, 6), 0);     // the chart is covered
    // Rows 50 and 51, above the panel, are part of the saved picture too.
    EXPECT_EQ(CountDifferences(before, after, 25, 50, 300, 457), 0) << screen_test::DescribeDifferences(before, after);
    // The closing key never reaches the menu: the frame stays where it was.
    const int item = std::string(c.open) == "key Up Up Enter" ? 5 : 1;
    ExpectMenuFrameOn(after, item);
    EXPECT_TRUE(IsMainScreen(after));
  }
}

// Where each line of the help page begins, at its place and in its colour: the first cell of a
// line holds its first letter's glyph or the plain mark it opens with, and a line of plain text
// alone is centred on the panel's middle. Where the glyphs hang 5 above the running line, the
// hyphen of "блок-схему" and the lead-in's colon are drawn on the glyph row, not a pixel lower.
TEST(HelpScreen, EveryLineAndMarkStandsAtItsPlace) {
  Flow flow;
  RunFlow(flow, "key Enter\nkey F1\nwait 700\nshot help.png\n");
  const Framebuffer& help = flow.run.Shot("help.png");
  struct Piece {
    int x, y;  // a cell's top left, or the centre of a centred text
    int colour;
    const char* text;  // one character, or the whole of a centred text
    bool centred = false;
  };
  const Piece pieces[] = {
      {45, 73, 10, "П"},
      {163, 97, 4, "***", true},
      {57, 112, 1, "П"},
      {43, 122, 1, "и"},
      {70, 132, 1, "а"},
      {50, 157, 1, "Ч"},
      {163, 187, 14, "BACKSPACE", true},
      {43, 193, 11, "("},
      {135, 210, 14, "С"},
      {88, 220, 11, "("},
      {163, 241, 14, "ENTER", true},
      {80, 247, 11, "("},
      {95, 257, 11, "з"},
      {163, 278, 14, "ESC", true},
      {72, 284, 11, "("},
      {45, 309, 1, "О"},
      {45, 319, 1, "З"},
      {96, 329, 1, "л"},
      {100, 346, 14, "Л"},
      {96, 356, 11, "("},
      {96, 373, 14, "П"},
      {104, 383, 11, "("},
      {163, 407, 4, "***", true},
      {145, 112, 1, "-"},
      {266, 157, 1, ":"},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(testing::Message() << p.text << " at " << p.x << "," << p.y);
    const kit::Text text = kit::Cp866(p.text);
    const int width = 8 * static_cast<int>(text.size());
    const auto reference = screen_test::RunScript(
        [&] {
          kit::InitGraph(0, 0, "");
          kit::SetColor(p.colour);
          if (p.centred) {
            kit::SetTextJustify(kit::CenterText, kit::CenterText);
            kit::OutTextXY(p.x, p.y, text);
          } else if (kit::GlyphForCp866(text[0]) != 0) {
            kit::DrawGlyph(kit::GlyphForCp866(text[0]), p.x, p.y, p.colour);
          } else {
            kit::OutTextXY(p.x, p.y, text);
          }
        },
        "");
    const int left = p.centred ? p.x - width / 2 : p.x;
    const int top = p.centred ? p.y - 4 : p.y;
    int differ = 0;
    for (int y = top - 1; y <= top + 8; ++y) {
      for (int x = p.centred ? left - 1 : left; x <= left + width - (p.centred ? 0 : 1); ++x) {
        differ += (help.At(x, y) == p.colour) != (reference.result.screen.At(x, y) == p.colour);
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

TEST(HelpScreen, ClickDoesNotCloseThePage) {
  Flow flow;
  RunFlow(flow, "key Enter\nkey F1\nwait 700\nmouse 100 100\ndown\nup\nshot s.png\n");
  EXPECT_GT(CountColour(flow.run.Shot("s.png"), 26, 70, 299, 80, 10), 50);
}

TEST(Program, RunsOnTheKeyboardAloneWithoutAMouse) {
  Flow flow;
  RunFlow(flow, "key Down Enter\nshot main.png\nmouse 400 222\ndown\nup\nkey Esc\nwait 700\nkey Esc\n", false);
  EXPECT_TRUE(IsMainScreen(flow.run.Shot("main.png")));
  EXPECT_EQ(flow.f.TaskMode, 4);
  EXPECT_TRUE(flow.run.result.programEnded);
  EXPECT_EQ(flow.run.result.status, 0);
}

}  // namespace
