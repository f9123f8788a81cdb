#pragma once
// Every text of the screens with its place: the Russian wording lives here.

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/graphics/glyph_font.h"

namespace plusminus {

// A line of readable Russian at the top-left corner of its first cell.
struct Words {
  int16_t x;
  int16_t y;
  const char* utf8;
};

// The glyph text of a line: each letter its glyph number, everything else an empty cell.
kit::GlyphString GlyphPart(std::string_view utf8);

// Draws the letters as glyphs and every other character (punctuation, digits, signs) with the
// built-in font in its own cell. With centred set the plain characters are drawn at their cells'
// centres, for the text justification (1,1) that the help panel uses.
void DrawWords(const Words& words, int colour, bool centred = false);
void DrawWordsList(std::span<const Words> lines, int colour, bool centred = false);

extern const Words kTitle;
extern const Words kStepRowLabel;
extern const Words kCommandRowLabel;
extern const Words kButtonLabels[4];  // Help, Run, Clear, Exit
extern const Words kSuccessMessage;
extern const Words kNotFullMessage;
extern const Words kEmptyMessage;

extern const Words kHelpHeading;
std::span<const Words> HelpAbout();
extern const Words kHelpHowHeading;
std::span<const Words> HelpHow();

std::span<const Words> NoMouseLines();

}  // namespace plusminus
