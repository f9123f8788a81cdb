#include "kit/platforms/sdl/overlay_place.h"

#include <algorithm>
#include <array>

#include "kit/backends/framebuffer.h"

namespace kit::sdl {

namespace {

// The classic arrow pointer: '#' black outline, '.' white inside.
constexpr std::array<const char*, kArrowHeight> kArrow = {
    "#",         "##",         "#.#",        "#..#",    "#...#",    "#....#",   "#.....#",   "#......#",
    "#.......#", "#........#", "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "      ##",
};
constexpr int kNoticeFromFoot = 12;  // picture pixels between the notice and the picture's foot
constexpr int kMarkFromCorner = 8;   // picture pixels between the mark and the picture's sides

}  // namespace

std::vector<uint32_t> ArrowPixels() {
  std::vector<uint32_t> px(kArrowWidth * kArrowHeight, 0);
  for (int y = 0; y < kArrowHeight; ++y) {
    for (int x = 0; kArrow[static_cast<size_t>(y)][x] != '\0'; ++x) {
      const char c = kArrow[static_cast<size_t>(y)][x];
      if (c == '#') px[static_cast<size_t>(y * kArrowWidth + x)] = 0xFF000000u;
      if (c == '.') px[static_cast<size_t>(y * kArrowWidth + x)] = 0xFFFFFFFFu;
    }
  }
  return px;
}

int OverlayFactor(const PictureRect& picture) { return std::max(1, (picture.w + kScreenWidth / 2) / kScreenWidth); }

SDL_Rect NoticePlace(const PictureRect& r, int w, int h, int factor) {
  return {r.x + (r.w - w) / 2, std::max(r.y, r.y + r.h - h - kNoticeFromFoot * factor), w, h};
}

SDL_Rect MarkPlace(const PictureRect& r, int w, int h, int factor) {
  return {std::max(r.x, r.x + r.w - w - kMarkFromCorner * factor), r.y + kMarkFromCorner * factor, w, h};
}

SDL_Rect PointerPlace(const PictureRect& r, int x, int y) {
  const ScaleAxis across(kScreenWidth, r.w), down(kScreenHeight, r.h);
  const int factor = OverlayFactor(r);
  return {r.x + across.FirstOutputOf(x), r.y + down.FirstOutputOf(y), kArrowWidth * factor, kArrowHeight * factor};
}

}  // namespace kit::sdl
