#pragma once
// The package's glyph font: 66 stroke glyphs in 8x8 cells (the Russian alphabet, capitals 1..33 and
// small letters 34..66 in alphabetical order, Ё/ё included) and GlyphString texts drawn with them.

#include "kit/state/kit_types.h"
#include "kit/text/glyph_text.h"

namespace kit {

// Glyph 32 has a second shape (GlyphVariant), used by two of the programs.
void SetGlyphVariant(GlyphVariant variant);

// Draws glyph n (1..66) with the top-left of its cell at (x, y), in the current line style.
// Sets the drawing colour to colour and leaves it set.
void DrawGlyph(int n, int x, int y, int colour);
void DrawGlyphText(int x, int y, int colour, GlyphString text);

}  // namespace kit
