/*
 * Replays a drawing log in its own order, setting colour, line style and fill afresh from each
 * record before the drawing call it names, so that no shape depends on what an earlier one left
 * set.
 */
#include "tests/support/draw_again.h"

#include "kit/graphics/graphics.h"

namespace screen_test {

void DrawAgain(const kit::DrawLog& log) {
  for (const kit::DrawOp& op : log) {
    kit::SetColor(op.colour);
    kit::SetLineStyle(op.dotted ? kit::DottedLn : kit::SolidLn, 0, op.thick ? kit::ThickWidth : kit::NormWidth);
    kit::SetFillStyle(op.fillPattern, op.colour);
    switch (op.kind) {
      case kit::DrawOp::Kind::Line: kit::Line(op.x1, op.y1, op.x2, op.y2); break;
      case kit::DrawOp::Kind::Pixel: kit::PutPixel(op.x1, op.y1, op.colour); break;
      case kit::DrawOp::Kind::Circle: kit::Circle(op.x1, op.y1, op.rx); break;
      case kit::DrawOp::Kind::Arc: kit::Ellipse(op.x1, op.y1, op.startAngle, op.endAngle, op.rx, op.ry); break;
      case kit::DrawOp::Kind::Bar: kit::Bar(op.x1, op.y1, op.x2, op.y2); break;
      case kit::DrawOp::Kind::FloodFill: kit::FloodFill(op.x1, op.y1, op.border); break;
      case kit::DrawOp::Kind::Text:
        // Left and top justification make x1,y1 the text's top left corner, whatever justification
        // was in force before.
        kit::SetTextJustify(kit::LeftText, kit::TopText);
        kit::SetTextStyle(0, 0, op.textSize);
        kit::OutTextXY(op.x1, op.y1, op.text);
        break;
    }
  }
}

}  // namespace screen_test
