/*
 * Paints ink shapes on a cairo context in list order, so that white shapes erase what lies under
 * them. Coordinates stay in screen pixels; the caller's transformation sets place and size.
 */
#include "tools/worksheet/ink_cairo.h"

#include <algorithm>

namespace worksheet {

void PaintInk(cairo_t* cr, const Ink& ink) {
  cairo_save(cr);
  for (const InkShape& s : ink) {
    const double shade = s.white ? 1 : 0;
    cairo_set_source_rgb(cr, shade, shade, shade);
    switch (s.kind) {
      case InkShape::Kind::Box:
        cairo_rectangle(cr, s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1);
        cairo_fill(cr);
        break;
      case InkShape::Kind::Segment:
        cairo_set_line_cap(cr, s.dash > 0 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE);
        // A count of 0 turns dashing off, clearing what an earlier segment set.
        cairo_set_dash(cr, &s.dash, s.dash > 0 ? 1 : 0, 0);
        cairo_set_line_width(cr, s.width);
        cairo_move_to(cr, s.x1, s.y1);
        cairo_line_to(cr, s.x2, s.y2);
        cairo_stroke(cr);
        break;
      case InkShape::Kind::Curve: {
        // Counter-clockwise on the screen is cairo's negative direction; the pen is not scaled.
        constexpr double kRadians = 3.14159265358979323846 / 180;
        cairo_save(cr);
        cairo_translate(cr, s.x1, s.y1);
        // A radius of 0 would make the matrix impossible to invert, which cairo treats as an
        // error.
        cairo_scale(cr, std::max(s.rx, 0.01), std::max(s.ry, 0.01));
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 0, 0, 1, -s.start * kRadians, -(s.start + s.sweep) * kRadians);
        // The path outlives the restore, so the stroke below has an even width even when rx and ry
        // differ.
        cairo_restore(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_width(cr, s.width);
        cairo_stroke(cr);
        break;
      }
    }
  }
  cairo_restore(cr);
}

}  // namespace worksheet
