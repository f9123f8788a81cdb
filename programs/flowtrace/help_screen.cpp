// The help page over the flowchart panel; any key puts the panel back as it was.
#include <string_view>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

// One line of the page. The line is written as it reads: its Cyrillic letters become the glyph
// text at (glyphX, glyphY); every other mark (punctuation, digits, Latin key names) goes into a
// plain overlay centred on the running y, placed so each mark lands in its own cell. A line with
// no letters is an overlay alone, centred on the panel's middle.
struct HelpLine {
  int yStep;
  int colour;
  int glyphX;
  int glyphY;
  std::string_view utf8;
  int overlayY = 0;  // 0: the running y
};

constexpr int kPanelMiddleX = 163;

// Where the glyphs hang 5 above the running line, a hyphen or a colon is moved up onto their row.
constexpr HelpLine kHelpPage[] = {
    {20, 10, 45, 73, "Подсказка - как решать задачу"},
    {20, 4, 0, 0, "***"},
    {20, 1, 57, 112, "Пройди блок-схему по шагам", 116},
    {10, 1, 43, 122, "и запиши каждый шаг в таблицу,"},
    {10, 1, 70, 132, "а ответ впиши в кружок."},
    {25, 1, 50, 157, "Что делают клавиши в задаче:", 161},
    {25, 14, 0, 0, "BACKSPACE"},
    {10, 11, 43, 193, "(очищает всю выбранную клетку)"},
    {17, 14, 135, 210, "Стрелки"},
    {10, 11, 88, 220, "(переход по клеткам)"},
    {17, 14, 0, 0, "ENTER"},
    {10, 11, 80, 247, "(выбрать пункт меню и"},
    {10, 11, 95, 257, "записать ответ)"},
    {17, 14, 0, 0, "ESC"},
    {10, 11, 72, 284, "(уйти из таблицы в меню)"},
    {25, 1, 45, 309, "Ответ условия: \"да\" или \"нет\"."},
    {10, 1, 45, 319, "Знаки \">\" и \"<\" печатай при"},
    {10, 1, 96, 329, "латинских буквах:"},
    {17, 14, 100, 346, "Левые SHIFT+CTRL"},
    {10, 11, 96, 356, "(латинские буквы)"},
    {17, 14, 96, 373, "Правые SHIFT+CTRL"},
    {10, 11, 104, 383, "(русские буквы)"},
    {20, 4, 0, 0, "***"},
};

struct SplitLine {
  kit::GlyphString glyphs;
  Text overlay;  // blanks where the glyphs are, trailing blanks dropped
  bool hasGlyphs = false;
};

SplitLine Split(std::string_view utf8) {
  const Text line = kit::Cp866(utf8);
  SplitLine out;
  std::string glyphs;
  std::string overlay;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) glyphs.push_back(',');
    const int glyph = kit::GlyphForCp866(line[i]);
    if (glyph != 0) {
      glyphs += std::to_string(glyph);
      overlay.push_back(' ');
      out.hasGlyphs = true;
    } else {
      overlay.push_back(static_cast<char>(line[i]));
    }
  }
  while (!overlay.empty() && overlay.back() == ' ') overlay.pop_back();
  out.glyphs = Text::FromBytes(glyphs);
  out.overlay = Text::FromBytes(overlay);
  return out;
}

}  // namespace

void Flowtrace::ShowHelpScreen() {
  kit::SavedImage helpImage;
  kit::GetImage(25, 50, 300, 457, helpImage);
  int y = 57;
  DrawPanel(25, 52, 300, 457);

  // Overlays are centred: the main screen always leaves justification (1, 1) in force.
  int colour = -1;
  for (const HelpLine& line : kHelpPage) {
    y += line.yStep;
    if (line.colour != colour) {
      colour = line.colour;
      kit::SetColor(colour);
    }
    const SplitLine split = Split(line.utf8);
    const int width = 8 * static_cast<int>(split.overlay.size());
    if (split.hasGlyphs) {
      kit::DrawGlyphText(line.glyphX, line.glyphY, colour, split.glyphs);
      const int overlayY = line.overlayY != 0 ? line.overlayY : y;
      if (!split.overlay.empty()) kit::OutTextXY(line.glyphX + width / 2, overlayY, split.overlay);
    } else {
      kit::OutTextXY(kPanelMiddleX, y, split.overlay);
    }
  }

  // Any key closes the page; an extended key is taken whole so its scan code stays out of the menu.
  while (kit::ReadKey() == 0) {
  }
  kit::PutImage(25, 50, helpImage, kit::CopyPut);
}

}  // namespace flowtrace
