#pragma once
// Every text of the screens, with its place and colour: the Russian wording lives here.

#include <cstdint>
#include <span>

#include "kit/graphics/glyph_font.h"

namespace gridpaint {

// One text at its drawing point: a glyph text, or a plain text of the built-in font when plain is
// set (key names, and the digits and commas a glyph text cannot hold).
struct ScreenText {
  int16_t x;
  int16_t y;
  uint8_t colour;
  kit::GlyphLiteral glyphs;
  const char* plain = nullptr;
};

// Draws the texts in order. With ownColour each text sets its colour first, so that the Latin
// letters before its first glyph are drawn in it too; without, plain texts and those leading letters
// take whatever colour was left set (the first F1 hint's "F" takes the key strip's magenta).
void DrawTexts(std::span<const ScreenText> texts, bool ownColour = true);

// The title with the number after it.
std::span<const ScreenText> TitleTexts();
// Label column of a program row, at (x - 29, y + 7 / 27 / 47): cell number, colour, square.
extern const kit::GlyphLiteral kRowLabels[3];

// The colour legend along the bottom: key box, colour and the colour's name.
struct LegendEntry {
  int16_t x;
  uint8_t colour;
  const char* key;
  kit::GlyphLiteral name;
};
constexpr int16_t kLegendY = 450;
std::span<const LegendEntry> Legend();
std::span<const ScreenText> KeyStripTexts();
// The three F1 hints above the program rows.
std::span<const ScreenText> HintTexts();
// The help drawn over the grid.
std::span<const ScreenText> HelpTexts();

}  // namespace gridpaint
