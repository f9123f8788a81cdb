#include "kit/graphics/glyph_font.h"

#include "kit/graphics/glyph_shapes.h"
#include "kit/graphics/graphics.h"
#include "kit/state/kit_state.h"

namespace kit {

void SetGlyphVariant(GlyphVariant variant) { State().glyphVariant = variant; }

void DrawGlyph(int n, int x, int y, int colour) {
  SetColor(colour);
  const GlyphStrokes* strokes =
      (n == 32 && State().glyphVariant == GlyphVariant::Alternate32) ? &AlternateGlyph32() : GlyphShape(n);
  if (strokes != nullptr) DrawStrokes(*strokes, x, y);
}

void DrawGlyphText(int x, int y, int colour, GlyphString text) {
  // The appended comma closes the last token, unless the text is already full.
  text += static_cast<uint8_t>(',');
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',') continue;
    const Text token = text.Substr(start, i - start);
    const int number = TextToInt(token).value;
    if (number >= 1 && number <= kGlyphCount) {
      DrawGlyph(number, x, y, colour);
    } else if (number == 0 && !token.empty()) {
      OutTextXY(x, y, token);
    }
    x += 8;
    start = i + 1;
  }
}

}  // namespace kit
