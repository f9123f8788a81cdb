#include "tools/worksheet/ink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/graphics/font8x8.h"

namespace worksheet {

namespace {

using Kind = InkShape::Kind;

InkShape Box(bool white, double x1, double y1, double x2, double y2) {
  return {.kind = Kind::Box, .white = white, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

// A line through the pixels' centres. A dotted one is 2 pixels on and 2 off along its longer axis,
// from the outer edge of its first pixel.
void AddLine(Ink& ink, const kit::DrawOp& op, bool white) {
  const double width = op.thick ? 3 : 1;
  const int dx = op.x2 - op.x1;
  const int dy = op.y2 - op.y1;
  if (dx == 0 && dy == 0) {
    // A thick dot grows across the x axis, as the line's main direction is taken to be.
    const double grow = op.thick ? 1 : 0;
    ink.push_back(Box(white, op.x1, op.y1 - grow, op.x1 + 1, op.y1 + 1 + grow));
    return;
  }
  InkShape s{.kind = Kind::Segment,
             .white = white,
             .x1 = op.x1 + 0.5,
             .y1 = op.y1 + 0.5,
             .x2 = op.x2 + 0.5,
             .y2 = op.y2 + 0.5,
             .width = width};
  if (op.dotted) {
    const double steps = std::max(std::abs(dx), std::abs(dy));
    const double length = std::hypot(dx, dy);
    const double step = length / steps;
    const double ux = dx / length * step / 2;
    const double uy = dy / length * step / 2;
    s.x1 -= ux;
    s.y1 -= uy;
    s.x2 += ux;
    s.y2 += uy;
    s.dash = 2 * step;
  }
  ink.push_back(s);
}

void AddCurve(Ink& ink, const kit::DrawOp& op, bool white) {
  double start = 0;
  double sweep = 360;
  if (op.kind == kit::DrawOp::Kind::Arc && std::abs(op.endAngle - op.startAngle) < 360) {
    start = ((op.startAngle % 360) + 360) % 360;
    sweep = ((op.endAngle - op.startAngle) % 360 + 360) % 360;
    if (sweep == 0 && op.endAngle != op.startAngle) sweep = 360;
  }
  ink.push_back({.kind = Kind::Curve,
                 .white = white,
                 .x1 = op.x1 + 0.5,
                 .y1 = op.y1 + 0.5,
                 .rx = static_cast<double>(op.rx),
                 .ry = static_cast<double>(op.ry),
                 .start = start,
                 .sweep = sweep,
                 .width = op.thick ? 3.0 : 1.0});
}

// Each row of a letter's dots as boxes, one for every run of dots.
void AddText(Ink& ink, const kit::DrawOp& op, bool white) {
  const int size = op.textSize;
  for (size_t i = 0; i < op.text.size(); ++i) {
    const kit::Glyph8x8& rows = kit::Font8x8()[op.text[i]];
    const int cellX = op.x1 + static_cast<int>(i) * 8 * size;
    for (int row = 0; row < 8; ++row) {
      const unsigned bits = rows[static_cast<size_t>(row)];
      for (int col = 0; col < 8;) {
        if (((bits >> (7 - col)) & 1) == 0) {
          ++col;
          continue;
        }
        int end = col;
        while (end < 8 && ((bits >> (7 - end)) & 1) != 0) ++end;
        const int y = op.y1 + row * size;
        ink.push_back(Box(white, cellX + col * size, y, cellX + end * size, y + size));
        col = end;
      }
    }
  }
}

}  // namespace

Ink InkFromLog(const kit::DrawLog& log, uint8_t background) {
  Ink ink;
  for (const kit::DrawOp& op : log) {
    const bool white = op.colour == background;
    switch (op.kind) {
      case kit::DrawOp::Kind::Line: AddLine(ink, op, white); break;
      case kit::DrawOp::Kind::Pixel: ink.push_back(Box(white, op.x1, op.y1, op.x1 + 1, op.y1 + 1)); break;
      case kit::DrawOp::Kind::Circle:
      case kit::DrawOp::Kind::Arc: AddCurve(ink, op, white); break;
      case kit::DrawOp::Kind::Text: AddText(ink, op, white); break;
      case kit::DrawOp::Kind::Bar:
      case kit::DrawOp::Kind::FloodFill: break;
    }
  }
  return ink;
}

namespace {

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// The SVG path of one shape: its outline to stroke, or for a Box its area to fill.
std::string PathData(const InkShape& s) {
  auto at = [&s](double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180;
    return Number(s.x1 + s.rx * std::cos(a)) + " " + Number(s.y1 - s.ry * std::sin(a));
  };
  switch (s.kind) {
    case Kind::Segment: return "M" + Number(s.x1) + " " + Number(s.y1) + "L" + Number(s.x2) + " " + Number(s.y2);
    case Kind::Box:
      return "M" + Number(s.x1) + " " + Number(s.y1) + "H" + Number(s.x2) + "V" + Number(s.y2) + "H" + Number(s.x1) +
             "Z";
    case Kind::Curve: {
      // Counter-clockwise on the screen is SVG's negative sweep; a whole ellipse takes two halves.
      const std::string radii = "A" + Number(s.rx) + " " + Number(s.ry) + " 0 ";
      if (s.sweep >= 360) return "M" + at(0) + radii + "1 0 " + at(180) + radii + "1 0 " + at(0) + "Z";
      return "M" + at(s.start) + radii + (s.sweep > 180 ? "1" : "0") + " 0 " + at(s.start + s.sweep);
    }
  }
  return {};
}

}  // namespace

std::string InkSvg(const Ink& ink, int x1, int y1, int x2, int y2) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + std::to_string(x1) + " " +
                    std::to_string(y1) + " " + std::to_string(x2 - x1 + 1) + " " + std::to_string(y2 - y1 + 1) + "\">";
  // Shapes of one look share a path, until the look changes: the drawing order is kept.
  std::string style;
  std::string data;
  auto flush = [&] {
    if (!data.empty()) svg += "<path " + style + " d=\"" + data + "\"/>";
    data.clear();
  };
  for (const InkShape& s : ink) {
    const std::string colour = s.white ? "#fff" : "#000";
    std::string look;
    if (s.kind == Kind::Box) {
      look = "fill=\"" + colour + "\"";
    } else {
      look = "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + Number(s.width) + "\"";
      if (s.kind == Kind::Segment)
        look += s.dash > 0 ? " stroke-dasharray=\"" + Number(s.dash) + "\"" : " stroke-linecap=\"square\"";
    }
    if (look != style) {
      flush();
      style = look;
    }
    data += PathData(s);
  }
  flush();
  return svg + "</svg>";
}

}  // namespace worksheet
