#include <array>
#include <memory>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "programs/hanoi/game.h"

namespace hanoi {

namespace {

struct GlyphPart {
  int x = 0;
  int y = 0;
  kit::GlyphLiteral words = "";
  // Zero marks an unused entry, which drawing skips; rows with fewer than two parts get it from
  // the defaults.
  int cells = 0;  // the room the row leaves for it
};

// One row of the page: plain text (punctuation, digits, key names) with glyph text set into the
// cells it leaves blank. Plain text is centred on (plainX, y), or hangs from it in the numbered
// items, whose number and glyph text share one grid.
struct HelpRow {
  // Centred plain text 8 pixels high has its top 4 pixels above y, so the glyph parts of a centred
  // row carry y - 4: 86 for the row at 90. In leftTop rows both use the same y.
  int y = 0;
  int colour = 0;
  const char* plain = "";
  int plainX = 0;
  std::array<GlyphPart, 2> glyphs{};
  bool leftTop = false;
};

constexpr HelpRow kHelpRows[] = {
    {90,
     2,
     "\"               \" -                            ,",
     320,
     {{{137, 86, "Ханойская башня", 15}, {289, 86, "очень старинная головоломка", 27}}}},
    {100,
     2,
     "                     ,                    ,     -",
     320,
     {{{125, 96, "в которой башню нужно", 21}, {309, 96, "спокойно и не спеша  пере", 25}}}},
    {110,
     2,
     "                 1             2     3,         ",
     320,
     {{{129, 106, "нести со стержня   на стержень", 30}, {393, 106, "или    соблюдая", 15}}}},
    {120, 2, "                 :", 320, {{{249, 116, "такие два правила", 17}, {}}}},
    {135, 3, "1", 170, {{{170, 135, " . За ход можно взять один диск.", 32}, {}}}, true},
    {145, 3, "2.", 170, {{{194, 145, "Больший диск не кладут на меньший.", 36}, {}}}, true},
    {165, 6, "* * *", 320, {}},
    {180, 2, ".", 462, {{{129, 176, "Любой ход задаётся номерами", 27}, {353, 176, "двух стержней  Можно", 20}}}},
    {190,
     2,
     "                          1             2,      ",
     320,
     {{{129, 186, "щёлкнуть мышью по стержню", 25}, {353, 186, "и следом по    можно", 20}}}},
    {200,
     2,
     "               1   2,                           ",
     320,
     {{{129, 196, "нажать клавиши   и", 18}, {305, 196, "и верхний диск уйдёт", 26}}}},
    {210, 2, "           1,                  2.", 320, {{{189, 206, "со стержня    чтобы попасть на", 30}, {}}}},
    {230, 7, "BackSpace", 320, {}},  // the key's name spelt right for the children who read it
    {240, 3, "(                  )", 320, {{{249, 236, "стирает цифры хода", 18}, {}}}},
    {250,
     3,
     "(                                               )",
     320,
     {{{133, 246, "или щёлкните мышью по", 21}, {309, 246, "окошку с набираемым ходом", 25}}}},
    {270, 7, "Esc", 320, {}},
    {280, 3, "(                  )", 320, {{{249, 276, "выход из программы", 18}, {}}}},
    {300, 7, "F1", 320, {}},
    {310,
     3,
     "(                  \"Help\") -       ;",
     320,
     {{{185, 306, "можно щёлкнуть по           помощь", 34}, {}}}},
    {325, 6, "* * *", 320, {}},
};

}  // namespace

void Hanoi::ShowHelpPage() {
  // The pointer must be off the screen before GetImage, or it would be saved with the picture and
  // come back as a stray mark.
  kit::MouseHide();
  HelpImage.size = static_cast<uint16_t>(kit::ImageSize(100, 70, 540, 360));
  HelpImage.image = std::make_unique<kit::SavedImage>();
  kit::GetImage(100, 70, 540, 360, *HelpImage.image);

  kit::SetFillStyle(kit::SolidFill, 8);
  kit::Bar(100, 70, 540, 360);
  kit::SetColor(1);
  // The frame is drawn in the line width in force on entry. One pixel in from the edge, even a
  // line three pixels thick stays inside the saved rectangle: the top one covers 70 to 72.
  kit::Line(100, 71, 540, 71);
  kit::Line(539, 71, 539, 359);
  kit::Line(540, 359, 100, 359);
  kit::Line(101, 359, 101, 71);

  kit::SetTextStyle(0, 0, 1);
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  kit::SetColor(2);
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);

  // Mirrors the justification just set, so the loop changes it only where a row differs from the
  // one before: at the row at 135 and back at 165.
  bool leftTop = false;
  for (const HelpRow& row : kHelpRows) {
    if (row.leftTop != leftTop) {
      leftTop = row.leftTop;
      if (leftTop) {
        kit::SetTextJustify(kit::LeftText, kit::TopText);
      } else {
        kit::SetTextJustify(kit::CenterText, kit::CenterText);
      }
    }
    kit::SetColor(row.colour);
    kit::OutTextXY(row.plainX, row.y, row.plain);
    for (const GlyphPart& part : row.glyphs) {
      if (part.cells != 0) kit::DrawGlyphText(part.x, part.y, row.colour, kit::Glyphs(part.words));
    }
  }

  // Drawing elsewhere relies on this state: ShowMoveCount prints counts of up to three digits
  // without setting a text size.
  kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
  kit::SetTextStyle(0, 0, 2);
  kit::SetTextJustify(kit::LeftText, kit::TopText);

  uint8_t key = 0;
  // An extended key arrives as 0 and then a second code. Skipping the 0 makes that second code end
  // the wait, so it is not left behind for the next reader.
  do {
    key = kit::ReadKey();
    LastKey = key;
  } while (key == 0);
  // The key that closed the page is spent here; an Esc, for instance, does not stay in LastKey.
  LastKey = ' ';

  kit::PutImage(100, 70, *HelpImage.image, kit::CopyPut);
  HelpImage.Release();
  kit::MouseShow();
}

}  // namespace hanoi
