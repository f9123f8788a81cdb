#pragma once
// Where the window's overlays go over the picture (the notice at its foot, the mark in its top
// right corner, the arrow at the pointer), at whole factors so that their pixels stay crisp, and
// the arrow's pixels: one rule for every way the window draws them.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "kit/backends/sharp_scale.h"

namespace kit::sdl {

constexpr int kArrowWidth = 10;
constexpr int kArrowHeight = 16;

// The arrow, kArrowWidth x kArrowHeight ARGB: opaque black outline, opaque white inside, clear
// around.
std::vector<uint32_t> ArrowPixels();

// Output pixels per overlay pixel on a picture of that place.
int OverlayFactor(const PictureRect& picture);

// A box w x h output pixels (already scaled by factor) placed over the picture.
SDL_Rect NoticePlace(const PictureRect& picture, int w, int h, int factor);
SDL_Rect MarkPlace(const PictureRect& picture, int w, int h, int factor);
// The arrow at its scaled size, its tip on the first output pixel of picture pixel x, y.
SDL_Rect PointerPlace(const PictureRect& picture, int x, int y);

}  // namespace kit::sdl
