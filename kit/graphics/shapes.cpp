// Circles and elliptic arcs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kit/graphics/draw_log.h"
#include "kit/graphics/graphics.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

namespace {

struct ArcPoint {
  int dx;
  int dy;  // screen direction: positive is down
};

// Plots one outline pixel; a thick outline adds the neighbours across the curve's main direction
// there, as a thick line does.
void PlotOutline(int cx, int cy, ArcPoint p) {
  Framebuffer& fb = Screen();
  const uint8_t c = Gfx().colour;
  const int x = cx + p.dx;
  const int y = cy + p.dy;
  Plot(fb, x, y, c);
  if (Gfx().thickness != ThickWidth) return;
  if (std::abs(p.dx) > std::abs(p.dy)) {  // the curve runs mostly up and down here
    Plot(fb, x - 1, y, c);
    Plot(fb, x + 1, y, c);
  } else {
    Plot(fb, x, y - 1, c);
    Plot(fb, x, y + 1, c);
  }
}

// The outline pixels of an ellipse centred on (0,0), each once, by the midpoint method.
std::vector<ArcPoint> OutlinePoints(int rx, int ry) {
  std::vector<ArcPoint> points;
  auto add4 = [&points](int x, int y) {
    points.push_back({x, y});
    if (x != 0) points.push_back({-x, y});
    if (y != 0) points.push_back({x, -y});
    if (x != 0 && y != 0) points.push_back({-x, -y});
  };
  if (rx <= 0 || ry <= 0) {
    // A degenerate ellipse is a line through the centre.
    for (int x = 0; x <= rx; ++x) add4(x, 0);
    for (int y = 1; y <= ry; ++y) add4(0, y);
    return points;
  }
  if (rx == ry) {
    const int r = rx;
    int x = 0;
    int y = r;
    int d = 1 - r;
    while (x <= y) {
      add4(x, y);
      if (x != y) add4(y, x);
      ++x;
      if (d < 0) {
        d += 2 * x + 1;
      } else {
        --y;
        d += 2 * (x - y) + 1;
      }
    }
    return points;
  }
  const int64_t a2 = static_cast<int64_t>(rx) * rx;
  const int64_t b2 = static_cast<int64_t>(ry) * ry;
  int64_t x = 0;
  int64_t y = ry;
  // Region 1: the slope is below 1 in magnitude.
  int64_t d1 = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x < a2 * y) {
    add4(static_cast<int>(x), static_cast<int>(y));
    if (d1 < 0) {
      d1 += 4 * b2 * (2 * x + 3);
    } else {
      d1 += 4 * b2 * (2 * x + 3) + 8 * a2 * (1 - y);
      --y;
    }
    ++x;
  }
  // Region 2.
  int64_t d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    add4(static_cast<int>(x), static_cast<int>(y));
    if (d2 > 0) {
      d2 += 4 * a2 * (3 - 2 * y);
    } else {
      d2 += 8 * b2 * (x + 1) + 4 * a2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
  return points;
}

// The parametric angle of an outline point in degrees, 0..360, counter-clockwise from 3 o'clock.
double AngleOf(ArcPoint p, int rx, int ry) {
  const double ux = rx > 0 ? static_cast<double>(p.dx) / rx : p.dx;
  const double uy = ry > 0 ? static_cast<double>(-p.dy) / ry : -p.dy;
  double degrees = std::atan2(uy, ux) * 180.0 / 3.14159265358979323846;
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

void RecordCurve(DrawOp::Kind kind, int x, int y, int rx, int ry, int startAngle, int endAngle) {
  if (DrawLog* log = ActiveDrawLog()) {
    log->push_back({.kind = kind,
                    .colour = Gfx().colour,
                    .thick = Gfx().thickness == ThickWidth,
                    .x1 = x,
                    .y1 = y,
                    .rx = rx,
                    .ry = ry,
                    .startAngle = startAngle,
                    .endAngle = endAngle});
  }
}

}  // namespace

void Circle(int x, int y, int radius) {
  RequireGraphics();
  if (radius < 0) return;
  RecordCurve(DrawOp::Kind::Circle, x, y, radius, radius, 0, 360);
  const std::vector<ArcPoint> points = OutlinePoints(radius, radius);
  CountDrawn(points.size());
  for (const ArcPoint& p : points) PlotOutline(x, y, p);
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  RequireGraphics();
  if (xRadius < 0 || yRadius < 0) return;
  RecordCurve(DrawOp::Kind::Arc, x, y, xRadius, yRadius, startAngle, endAngle);
  const bool full = endAngle - startAngle >= 360 || startAngle - endAngle >= 360;
  int start = ((startAngle % 360) + 360) % 360;
  int end = ((endAngle % 360) + 360) % 360;
  if (endAngle != startAngle && end == start) end = start + 360;  // 0..360 and the like
  constexpr double kSlack = 1e-9;
  const std::vector<ArcPoint> points = OutlinePoints(xRadius, yRadius);
  CountDrawn(points.size());
  for (const ArcPoint& p : points) {
    const double a = AngleOf(p, xRadius, yRadius);
    bool inArc = full;
    if (!inArc) {
      if (start <= end) {
        inArc = (a >= start - kSlack && a <= end + kSlack) || (end >= 360 && a <= end - 360 + kSlack);
      } else {  // wraps through 0
        inArc = a >= start - kSlack || a <= end + kSlack;
      }
    }
    if (inArc) PlotOutline(x, y, p);
  }
}

}  // namespace kit
