#include "programs/gridpaint/gridpaint.h"

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "programs/gridpaint/painter.h"

namespace gridpaint {

void Painter::Run() {
  kit::SetGlyphVariant(kit::GlyphVariant::Alternate32);
  kit::InitGraph(0, 0, "");
  DrawScreen();
  do {
    CurrentKey = ' ';
    CurrentKey = kit::ReadKey();
  } while (ActOnKey());
}

void Run() {
  Painter painter;
  painter.Run();
}

}  // namespace gridpaint
