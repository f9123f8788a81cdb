// The fixed screen. Every area is flood-filled against the colour of its outline, so the order of
// the steps below is part of the picture: an outline drawn late lets an earlier fill run away.

#include "kit/graphics/graphics.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/plusminus/executor.h"
#include "programs/plusminus/texts.h"

namespace plusminus {

void FillArea(int pattern, int colour, int x, int y, int border) {
  kit::SetFillStyle(pattern, colour);
  kit::FloodFill(x, y, border);
}

void DrawButtonFrame(int x, int y, int a, int b) {
  kit::SetColor(a);
  kit::Line(x, y, x, y + 25);
  kit::Line(x, y, x + 70, y);
  kit::SetColor(b);
  kit::Line(x + 70, y, x + 70, y + 25);
  kit::Line(x + 70, y + 25, x, y + 25);
}

void PressButton(int x) {
  kit::MouseHide();
  DrawButtonFrame(x, 408, 8, 15);
  kit::MouseShow();
  kit::Delay(400);
  kit::MouseHide();
  DrawButtonFrame(x, 408, 15, 8);
}

namespace {

enum class Op {
  Color,      // a: colour
  Line,       // (a,b)-(c,d)
  Lines,      // (a,b)-(c,d), then repeated count times, each moved by (dx1,dy1)-(dx2,dy2)
  FillStyle,  // a: pattern, b: colour
  Bar,        // (a,b)-(c,d)
  Fill,       // FillArea(a, b, c, d, e)
  Circle,     // centre (a,b), radius c
  Plain,      // OutTextXY(a, b, plain)
  Words,      // a glyph text in colour a
  ProgramTable,
  ButtonFrame,  // (a, b) in colours c, d
};

struct Step {
  Op op;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  int count = 0, dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
  const char* plain = nullptr;
  const plusminus::Words* words = nullptr;
};

constexpr Step Lines(int x1, int y1, int x2, int y2, int count, int dx1, int dy1, int dx2, int dy2) {
  return {Op::Lines, x1, y1, x2, y2, 0, count, dx1, dy1, dx2, dy2};
}

constexpr Step WordsStep(int colour, const plusminus::Words* words) {
  Step s{Op::Words, colour};
  s.words = words;
  return s;
}

constexpr Step PlainStep(int x, int y, const char* text) {
  Step s{Op::Plain, x, y};
  s.plain = text;
  return s;
}

void Perform(const Step& s) {
  switch (s.op) {
    case Op::Color: kit::SetColor(s.a); break;
    case Op::Line: kit::Line(s.a, s.b, s.c, s.d); break;
    case Op::Lines:
      for (int k = 0; k < s.count; ++k) {
        kit::Line(s.a + k * s.dx1, s.b + k * s.dy1, s.c + k * s.dx2, s.d + k * s.dy2);
      }
      break;
    case Op::FillStyle: kit::SetFillStyle(s.a, s.b); break;
    case Op::Bar: kit::Bar(s.a, s.b, s.c, s.d); break;
    case Op::Fill: FillArea(s.a, s.b, s.c, s.d, s.e); break;
    case Op::Circle: kit::Circle(s.a, s.b, s.c); break;
    case Op::Plain: kit::OutTextXY(s.a, s.b, kit::Text(s.plain)); break;
    case Op::Words: DrawWords(*s.words, s.a); break;
    case Op::ProgramTable: DrawProgramTable(); break;
    case Op::ButtonFrame: DrawButtonFrame(s.a, s.b, s.c, s.d); break;
  }
}

const Step kScreen[] = {
    // Background: wide blue dots.
    {Op::Fill, 10, 1, 10, 10, 2},
    {Op::Color, 4},
    WordsStep(4, &kTitle),
    // Table top in perspective.
    {Op::Color, 8},
    {Op::FillStyle, 1, 8},
    {Op::Bar, 45, 290, 590, 297},
    {Op::Line, 195, 140, 45, 290},
    {Op::Line, 440, 140, 590, 290},
    {Op::Line, 195, 140, 440, 140},
    {Op::Fill, 1, 8, 200, 150, 8},
    // Floor lines, the slanting ones with a stub down the front edge.
    {Op::Color, 0},
    Lines(195, 140, 440, 140, 7, -25, 25, 25, 25),
    {Op::Line, 235, 140, 115, 290},
    {Op::Line, 115, 290, 115, 297},
    {Op::Line, 275, 140, 195, 290},
    {Op::Line, 195, 290, 195, 297},
    {Op::Line, 307, 140, 285, 290},
    {Op::Line, 285, 290, 285, 297},
    {Op::Line, 345, 140, 365, 290},
    {Op::Line, 365, 290, 365, 297},
    {Op::Line, 370, 140, 440, 290},
    {Op::Line, 440, 290, 440, 297},
    {Op::Line, 405, 140, 520, 290},
    {Op::Line, 520, 290, 520, 297},
    // The machine: body, panel divider, top face.
    {Op::Color, 2},
    {Op::Line, 250, 80, 390, 80},
    {Op::Line, 250, 220, 390, 220},
    {Op::Line, 250, 80, 250, 220},
    {Op::Line, 390, 80, 390, 220},
    {Op::Line, 250, 115, 390, 115},
    {Op::Line, 250, 80, 260, 70},
    {Op::Line, 390, 80, 380, 70},
    {Op::Line, 260, 70, 380, 70},
    {Op::Fill, 1, 5, 260, 75, 2},
    {Op::Fill, 1, 5, 260, 90, 2},
    // The vessel: a green wall, dark grey dots inside, then the rest of the body.
    {Op::Circle, 320, 167, 46},
    {Op::Circle, 320, 167, 49},
    {Op::Fill, 1, 2, 320, 119, 2},
    {Op::Fill, 11, 8, 320, 167, 2},
    {Op::Fill, 1, 5, 260, 120, 2},
    // Command buttons.
    {Op::Color, 0},
    {Op::Circle, 370, 98, 12},
    {Op::Circle, 338, 98, 12},
    {Op::Fill, 1, 3, 370, 98, 0},
    {Op::Fill, 1, 4, 338, 98, 0},
    PlainStep(361, 95, "-2"),
    PlainStep(329, 95, "+3"),
    {Op::ProgramTable},
    // Button bar and its buttons.
    {Op::Color, 7},
    Lines(45, 398, 590, 398, 45, 0, 1, 0, 1),
    {Op::ButtonFrame, 90, 408, 15, 8},
    {Op::ButtonFrame, 220, 408, 15, 8},
    {Op::ButtonFrame, 350, 408, 15, 8},
    {Op::ButtonFrame, 477, 408, 15, 8},
    {Op::Color, 1},
    WordsStep(1, &kButtonLabels[0]),
    WordsStep(1, &kButtonLabels[1]),
    WordsStep(1, &kButtonLabels[2]),
    WordsStep(1, &kButtonLabels[3]),
};

}  // namespace

void DrawProgramTable() {
  kit::SetColor(2);
  kit::Line(170, 322, 470, 322);
  kit::Line(170, 374, 470, 374);
  kit::Line(170, 322, 170, 374);
  kit::Line(470, 322, 470, 374);
  kit::SetColor(0);
  for (int i = 1; i <= 50; ++i) kit::Line(171, 322 + i, 469, 322 + i);
  kit::SetColor(2);
  kit::Line(170, 348, 470, 348);
  for (int x = 430; x >= 270; x -= 40) kit::Line(x, 323, x, 373);
  kit::SetColor(3);
  kit::OutTextXY(200, 332, kit::Text("           1    2    3    4    5"));
  DrawWords(kStepRowLabel, 3);
  DrawWords(kCommandRowLabel, 3);
}

void Executor::DrawScreen() {
  kit::InitGraph(0, 0, "");
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
  for (const Step& s : kScreen) Perform(s);
}

}  // namespace plusminus
