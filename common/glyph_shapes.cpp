// Placeholder shapes until the real alphabet is drawn: every glyph is a box.
#include "common/glyph_shapes.h"

#include "common/graphics.h"

namespace kit {

// Numbers 1 to 66 share one static box, so the pointer stays valid after the call; any other n
// gives null, which a caller must test before dereferencing it for DrawStrokes.
const GlyphStrokes* GlyphShape(int n) {
  static const GlyphStrokes kBox = {{Stroke::kRect, 1, 1, 6, 6}};
  return n >= 1 && n <= 66 ? &kBox : nullptr;
}

const GlyphStrokes& AlternateGlyph32() {
  static const GlyphStrokes kBox = {{Stroke::kRect, 1, 1, 6, 6}, {Stroke::kPixel, 3, 3, 3, 3}};
  return kBox;
}

void DrawStrokes(const GlyphStrokes& strokes, int x, int y) {
  for (const Stroke& s : strokes) {
    // A pixel uses only its first point and ignores x2 and y2.
    switch (s.kind) {
      case Stroke::kLine: Line(x + s.x1, y + s.y1, x + s.x2, y + s.y2); break;
      case Stroke::kRect: Rectangle(x + s.x1, y + s.y1, x + s.x2, y + s.y2); break;
      case Stroke::kPixel: PutPixel(x + s.x1, y + s.y1, GetColor()); break;
    }
  }
}

}  // namespace kit
