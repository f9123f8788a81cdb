#include "gridpaint/gridpaint.h"

#include "common/glyph_font.h"
#include "common/graphics.h"
#include "common/keyboard.h"
#include "gridpaint/painter.h"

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
