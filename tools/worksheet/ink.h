#pragma once
// A drawing record as ink on paper: every line, curve, pixel and letter of the built-in font as a
// vector shape in screen pixel units, so it stays sharp at any size. All is black but what was
// drawn in the background's colour, which erases and so is white; fills are left out, so blocks
// print as outlines on white.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/graphics/draw_log.h"

namespace worksheet {

struct InkShape {
  enum class Kind : uint8_t {
    Segment,  // from (x1, y1) to (x2, y2); square ends, or cut ends where it is dashed
    Curve,    // centre (x1, y1), radii rx and ry, sweep degrees counter-clockwise from start
    Box,      // the filled rectangle from (x1, y1) to (x2, y2)
  };
  Kind kind = Kind::Box;
  bool white = false;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double rx = 0;
  double ry = 0;
  double start = 0;  // degrees, 0 at three o'clock, counter-clockwise on the screen
  double sweep = 0;  // 360 for a whole ellipse
  double width = 1;  // of the pen of a Segment or a Curve
  double dash = 0;   // the length of each dash and of each gap; 0 for a solid line
};

using Ink = std::vector<InkShape>;

// The shapes in drawing order (a later one paints over an earlier one).
Ink InkFromLog(const kit::DrawLog& log, uint8_t background);

// The shapes as an SVG picture of the screen's rectangle x1..x2, y1..y2 (pixels, edges included).
std::string InkSvg(const Ink& ink, int x1, int y1, int x2, int y2);

}  // namespace worksheet
