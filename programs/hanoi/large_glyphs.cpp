/*
 * Paints the game's large texts from a constant table that describes each letter as a few filled
 * rectangles. A text is walked from left to right; each letter is looked up, its bars are shifted
 * to the current cell and filled, and the position moves on by one advance. The functions at the
 * end fix the place of each text on the screen. No state is kept here, but the drawing colour and
 * fill style of the graphics library change with every glyph drawn.
 */
#include "programs/hanoi/large_glyphs.h"

#include <array>
#include <stdexcept>

#include "kit/graphics/graphics.h"

namespace hanoi {

namespace {

// One bar at offsets from the glyph's top-left corner, edges included.
struct GlyphBar {
  // Both corners belong to the bar, so {0, 0, 3, 13} is 4 pixels wide and 14 high.
  int x1, y1, x2, y2;
};

struct LargeGlyph {
  char32_t letter;
  // How many entries of bars are real. The rest are zeros, and drawing one would put a dot at the
  // glyph's top-left corner.
  int count;
  std::array<GlyphBar, 9> bars;
};

// Uprights are mostly 4 pixels wide and crossbars 2 high; slants are staircases. Д and Щ reach
// below the cell to y + 15. Д keeps clear of the cell's last column: as an answer glyph it stands
// right before the "/" of the question.
constexpr LargeGlyph kGlyphs[] = {
    {U'А', 4, {{{2, 0, 11, 1}, {0, 2, 3, 13}, {10, 2, 13, 13}, {4, 7, 9, 8}}}},
    {U'Б', 5, {{{0, 0, 3, 13}, {4, 0, 13, 1}, {4, 6, 11, 7}, {10, 8, 13, 11}, {4, 12, 11, 13}}}},
    {U'В', 6, {{{0, 0, 3, 13}, {4, 0, 10, 1}, {9, 2, 12, 5}, {4, 6, 11, 7}, {10, 8, 13, 11}, {4, 12, 11, 13}}}},
    {U'Д', 6, {{{3, 0, 12, 1}, {3, 2, 5, 9}, {9, 2, 12, 9}, {0, 10, 12, 11}, {0, 12, 1, 15}, {11, 12, 12, 15}}}},
    {U'Е', 4, {{{0, 0, 3, 13}, {4, 0, 13, 1}, {4, 6, 10, 7}, {4, 12, 13, 13}}}},
    {U'Ё', 6, {{{0, 3, 3, 13}, {4, 3, 13, 4}, {4, 7, 10, 8}, {4, 12, 13, 13}, {3, 0, 5, 1}, {8, 0, 10, 1}}}},
    {U'З', 5, {{{0, 0, 11, 1}, {10, 2, 13, 5}, {4, 6, 11, 7}, {10, 8, 13, 11}, {0, 12, 11, 13}}}},
    {U'И', 5, {{{0, 0, 3, 13}, {10, 0, 13, 13}, {4, 9, 5, 11}, {6, 6, 7, 8}, {8, 3, 9, 5}}}},
    {U'Й', 6, {{{0, 3, 3, 13}, {10, 3, 13, 13}, {4, 10, 5, 12}, {6, 7, 7, 9}, {8, 4, 9, 6}, {4, 0, 9, 1}}}},
    {U'К', 6, {{{0, 0, 3, 13}, {4, 5, 7, 8}, {8, 2, 10, 4}, {11, 0, 13, 1}, {8, 9, 10, 11}, {11, 12, 13, 13}}}},
    {U'Л', 4, {{{4, 0, 13, 1}, {10, 2, 13, 13}, {3, 2, 6, 11}, {0, 10, 2, 13}}}},
    {U'Н', 3, {{{0, 0, 3, 13}, {10, 0, 13, 13}, {4, 6, 9, 7}}}},
    {U'О', 4, {{{2, 0, 11, 1}, {0, 2, 3, 11}, {10, 2, 13, 11}, {2, 12, 11, 13}}}},
    {U'П', 3, {{{0, 0, 13, 1}, {0, 2, 3, 13}, {10, 2, 13, 13}}}},
    {U'Р', 4, {{{0, 0, 3, 13}, {4, 0, 11, 1}, {10, 2, 13, 5}, {4, 6, 11, 7}}}},
    {U'С', 3, {{{2, 0, 13, 1}, {0, 2, 3, 11}, {2, 12, 13, 13}}}},
    {U'Ш', 4, {{{0, 0, 2, 13}, {5, 0, 8, 13}, {11, 0, 13, 13}, {0, 12, 13, 13}}}},
    {U'Щ', 5, {{{0, 0, 2, 13}, {5, 0, 7, 13}, {10, 0, 12, 13}, {0, 12, 12, 13}, {12, 12, 13, 15}}}},
    {U'Ь', 4, {{{0, 0, 3, 13}, {4, 6, 11, 7}, {10, 8, 13, 11}, {4, 12, 11, 13}}}},
    {U'Ю', 6, {{{0, 0, 2, 13}, {3, 6, 4, 7}, {7, 0, 11, 1}, {5, 2, 7, 11}, {11, 2, 13, 11}, {7, 12, 11, 13}}}},
    {U'Я', 6, {{{10, 0, 13, 13}, {2, 0, 9, 1}, {0, 2, 3, 5}, {2, 6, 9, 7}, {5, 8, 7, 10}, {1, 11, 4, 13}}}},
    {U'Х',
     9,
     {{{0, 0, 2, 2},
       {11, 0, 13, 2},
       {2, 3, 4, 4},
       {9, 3, 11, 4},
       {4, 5, 9, 8},
       {2, 9, 4, 10},
       {9, 9, 11, 10},
       {0, 11, 2, 13},
       {11, 11, 13, 13}}}},
    {U'?', 6, {{{0, 1, 3, 3}, {2, 0, 11, 1}, {10, 2, 13, 6}, {6, 6, 11, 7}, {5, 8, 8, 9}, {5, 11, 8, 13}}}},
    {U'!', 3, {{{4, 0, 9, 5}, {5, 6, 8, 9}, {5, 11, 8, 13}}}},
};

// A small diamond, once at each end of the title.
constexpr std::array<GlyphBar, 6> kOrnamentBars = {{
    {4, 0, 7, 7},
    {2, 2, 9, 5},
    {0, 3, 11, 4},
    {292, 0, 295, 7},
    {290, 2, 297, 5},
    {288, 3, 299, 4},
}};

const LargeGlyph* Find(char32_t letter) {
  for (const LargeGlyph& g : kGlyphs) {
    if (g.letter == letter) return &g;
  }
  // The blank has no row either, so text drawing has to step over it before looking a letter up.
  return nullptr;
}

// Bars may overlap, as the foot of Ш does with its uprights; with one solid colour for the whole
// glyph this does not show.
void DrawBars(const GlyphBar* bars, int count, int x, int y, int colour) {
  kit::SetColor(colour);
  kit::SetFillStyle(kit::SolidFill, colour);
  for (int i = 0; i < count; ++i) {
    const GlyphBar& b = bars[i];
    kit::Bar(x + b.x1, y + b.y1, x + b.x2, y + b.y2);
  }
}

}  // namespace

std::u32string LargeGlyphLetters() {
  std::u32string letters;
  // The letters come in table order, which is not quite alphabetical: Х stands after Я.
  for (const LargeGlyph& g : kGlyphs) letters += g.letter;
  return letters;
}

void DrawLargeGlyph(char32_t letter, int x, int y, int colour) {
  const LargeGlyph* g = Find(letter);
  // A letter outside the table, a small one for example, stops the drawing here; letters of the
  // same text before it are already on the screen.
  if (g == nullptr) throw std::logic_error("no large glyph for this letter");
  DrawBars(g->bars.data(), g->count, x, y, colour);
}

void DrawTitleOrnament(int x, int y, int colour) {
  DrawBars(kOrnamentBars.data(), static_cast<int>(kOrnamentBars.size()), x, y, colour);
}

void DrawLargeText(int x, int y, int colour, std::u32string_view text) {
  for (char32_t letter : text) {
    if (letter != U' ') DrawLargeGlyph(letter, x, y, colour);
    // Blanks advance too. In the title from x = 200, the Б after nine letters and a blank lands at
    // 200 + 10 * 16 = 360.
    x += kLargeAdvance;
  }
}

void DrawTitle(int colour) {
  DrawLargeText(200, 20, colour, kTitleText);
  // The marks cover x 168 to 179 and 456 to 467, clear of the title's letters at 200 to 437. A
  // longer title would need the right mark's offset in kOrnamentBars changed.
  DrawTitleOrnament(168, 24, colour);
}

void DrawPrompt(int colour) {
  DrawLargeText(200, 400, colour, kPromptFirst);
  // Seven letters from 200 end their last advance at 312; one empty advance more gives 328, so the
  // two words read as one line.
  DrawLargeText(328, 400, colour, kPromptSecond);
}

// The lowest pixels are the feet of Д at 382 + 15 = 397, which leaves the result lines from y =
// 411 untouched while the banner blinks.
void DrawBanner(int colour) { DrawLargeText(237, 382, colour, kBannerText); }

// These places fit the blanks in the "   ? ( / )" that ShowResult prints centred on (320, 400).
// Its ten characters of 16 pixels start at x = 240, so the blank after "(" begins at 336 and takes
// Д at 339, and the one after "/" begins at 368 and takes Н at 369.
void DrawQuestionGlyphs(int colour) {
  DrawLargeText(241, 392, colour, kQuestionWord);
  DrawLargeGlyph(kAnswerYes, 339, 392, colour);
  DrawLargeGlyph(kAnswerNo, 369, 392, colour);
}

}  // namespace hanoi
