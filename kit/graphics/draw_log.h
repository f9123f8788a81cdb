#pragma once
// A record of the drawing operations as they are made, beside the pixels they set, so that a
// target without pixels (a printed page) can draw the same picture from them. Recording changes no
// pixel. Saved images (PutImage) are not recorded: a picture made with them cannot be drawn again
// from its record alone.

#include <cstdint>
#include <vector>

#include "kit/text/text.h"

namespace kit {

struct DrawOp {
  enum class Kind : uint8_t {
    Line,       // from (x1, y1) to (x2, y2), both ends drawn
    Pixel,      // at (x1, y1)
    Circle,     // centre (x1, y1), radius rx
    Arc,        // centre (x1, y1), radii rx and ry, startAngle to endAngle as Ellipse takes them
    Bar,        // the rectangle (x1, y1)-(x2, y2), edges included, as clipped to the screen
    FloodFill,  // the region around (x1, y1) up to border
    Text,       // the built-in font, the first cell's top left at (x1, y1) (justification applied)
  };
  Kind kind = Kind::Line;
  uint8_t colour = 0;  // the drawing colour; a Pixel's own colour; a Bar's or a FloodFill's fill colour
  bool dotted = false;
  bool thick = false;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int rx = 0;
  int ry = 0;
  int startAngle = 0;
  int endAngle = 0;
  int fillPattern = 0;
  int border = 0;
  int textSize = 1;
  Text text;
};

using DrawLog = std::vector<DrawOp>;

// While it lives, every drawing operation is also appended to log (a recording made inside it
// takes them for its own time).
class DrawRecording {
 public:
  explicit DrawRecording(DrawLog& log);
  ~DrawRecording();
  DrawRecording(const DrawRecording&) = delete;
  DrawRecording& operator=(const DrawRecording&) = delete;

 private:
  DrawLog* previous_;
};

// The log being recorded into, or null; the drawing operations append to it.
DrawLog* ActiveDrawLog();

}  // namespace kit
