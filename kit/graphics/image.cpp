// Saved screen rectangles.
#include <utility>

#include "kit/graphics/graphics.h"
#include "kit/graphics/graphics_state.h"

namespace kit {

SavedImage::SavedImage(const SavedImage& other) : width(other.width), height(other.height), pixels(other.pixels) {
  ++live_;
}

// The source is left with size 0 to match the pixels taken from it, so it reports empty().
SavedImage::SavedImage(SavedImage&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)), pixels(std::move(other.pixels)) {
  // The source still exists and its destructor will count down, so the new object has to be
  // counted as well.
  ++live_;
}

// Assignment creates no object, so neither assignment operator touches live_.
SavedImage& SavedImage::operator=(const SavedImage& other) = default;

SavedImage& SavedImage::operator=(SavedImage&& other) noexcept {
  width = std::exchange(other.width, 0);
  height = std::exchange(other.height, 0);
  pixels = std::move(other.pixels);
  return *this;
}

// The corners may come in either order. For (0,0)-(9,4), w is 10 and h is 5, so a row takes 2
// groups of 8 pixels and the result is 6 + 4 * 5 * 2 = 46. GetImage itself stores one byte per
// pixel, 50 here.
unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const unsigned w = static_cast<unsigned>(x2 > x1 ? x2 - x1 : x1 - x2) + 1;
  const unsigned h = static_cast<unsigned>(y2 > y1 ? y2 - y1 : y1 - y2) + 1;
  return 6 + 4 * h * ((w + 7) / 8);
}

void GetImage(int x1, int y1, int x2, int y2, SavedImage& image) {
  RequireGraphics();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  image.width = x2 - x1 + 1;
  image.height = y2 - y1 + 1;
  image.pixels.assign(static_cast<size_t>(image.width * image.height), 0);
  CountDrawn(image.pixels.size());
  const Framebuffer& fb = Screen();
  for (int y = 0; y < image.height; ++y) {
    const int sy = y1 + y;
    if (sy < 0 || sy >= kScreenHeight) continue;
    for (int x = 0; x < image.width; ++x) {
      const int sx = x1 + x;
      if (sx >= 0 && sx < kScreenWidth) image.pixels[static_cast<size_t>(y * image.width + x)] = fb.At(sx, sy);
    }
  }
}

void PutImage(int x, int y, const SavedImage& image, int mode) {
  RequireGraphics();
  CountDrawn(image.pixels.size());
  Framebuffer& fb = Screen();
  for (int row = 0; row < image.height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= kScreenHeight) continue;
    for (int col = 0; col < image.width; ++col) {
      const int sx = x + col;
      if (sx < 0 || sx >= kScreenWidth) continue;
      const uint8_t src = image.pixels[static_cast<size_t>(row * image.width + col)];
      const uint8_t dst = fb.At(sx, sy);
      uint8_t out = src;
      switch (mode) {
        case 1: out = dst ^ src; break;                        // XOR
        case 2: out = dst | src; break;                        // OR
        case 3: out = dst & src; break;                        // AND
        case 4: out = static_cast<uint8_t>(~src & 15); break;  // NOT
        default: break;                                        // copy
      }
      fb.Set(sx, sy, out);
    }
  }
}

}  // namespace kit
