#pragma once
// The strokes of the 66 glyphs, as data.

#include <cstdint>
#include <vector>

namespace kit {

// One stroke inside the 8x8 cell, in cell coordinates 0..7.
struct Stroke {
  enum Kind : uint8_t { kLine, kRect, kPixel } kind;
  int8_t x1, y1, x2, y2;
};
using GlyphStrokes = std::vector<Stroke>;

// Glyph n (1..66), or nullptr for any other n.
const GlyphStrokes* GlyphShape(int n);
// The second shape of glyph 32.
const GlyphStrokes& AlternateGlyph32();
// Draws the strokes in the current colour and line style with the cell's top-left at (x, y).
void DrawStrokes(const GlyphStrokes& strokes, int x, int y);

}  // namespace kit
