#pragma once
// The 640x480 picture on a screen of any size: its place, and its pixels scaled there. The picture
// is the largest 4:3 rectangle that fits, centred. A whole multiple of 640x480 is scaled by nearest
// neighbour; any other size "sharp": by nearest neighbour up to a whole multiple, then linearly
// down. The multiple is the smallest at or above the size that leaves every picture pixel at least
// one unmixed screen row and column. So each screen pixel shows one picture colour or a mix of two
// neighbours, at most one mixed row or column lies between two picture pixels, each picture pixel
// covers its share of the screen to within one screen pixel, and from twice the picture's size on
// every pixel is a solid block. Below 640x480 every screen pixel may be a mix. Kept apart from the
// window, so that the benchmarks and the tests use the very code the window shows.

#include <cstdint>
#include <vector>

namespace kit {

// The picture's place on the output, in output pixels.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// Where the picture goes on an output of outW x outH pixels. With wholeFactors only whole
// multiples of 640x480 are used, as long as one fits; on a smaller output the picture shrinks.
PictureRect FitPicture(int outW, int outH, bool wholeFactors);

// True when the picture is a whole multiple of 640x480, which nearest neighbour shows exactly.
bool IsWholeMultiple(const PictureRect& r);

// One axis of the scaling: `size` output pixels showing `source` picture pixels.
class ScaleAxis {
 public:
  ScaleAxis(int source, int size);

  // What output pixel i shows: picture pixel `first`, mixed with first + 1 by weight/256.
  struct Sample {
    int first = 0;
    int weight = 0;  // 0 for a pure pixel; otherwise 1..255
  };
  Sample At(int i) const;
  // The picture pixel that output pixel i shows (most of): where a click on it lands.
  int SourceOf(int i) const;
  // The first output pixel whose SourceOf is s: where the pointer's tip is drawn.
  int FirstOutputOf(int s) const;

 private:
  int source_;
  int size_;
  int factor_;  // the whole multiple scaled up to first
};

// Scales 640x480 ARGB pixels to w x h; keeps the tables of the last size.
class SharpScaler {
 public:
  // out has rows of `pitch` pixels; only w x h of them are written.
  void Scale(const uint32_t* picture, int w, int h, uint32_t* out, int pitch);
  // The part of the w x h output that the picture's pixels x1..x2, y1..y2 (inclusive) show in.
  PictureRect Touching(int w, int h, int x1, int y1, int x2, int y2);
  // Only that part of the w x h output, its top left at out.
  void ScalePart(const uint32_t* picture, int w, int h, const PictureRect& part, uint32_t* out, int pitch);

 private:
  void Prepare(int w, int h);
  // The picture's row scaled across, over the output columns from..to - 1 only.
  const uint32_t* Line(const uint32_t* picture, int row, int from, int to);

  int w_ = 0, h_ = 0;
  std::vector<ScaleAxis::Sample> columns_, rows_;
  // The picture's rows scaled across, the two last used (a blended row needs two).
  std::vector<uint32_t> lines_[2];
  int lineRow_[2] = {-1, -1};
};

}  // namespace kit
