#pragma once
// The picture as 32-bit ARGB pixels, the form a window texture takes. Kept apart from the window
// backend so that its cost can be measured without a window.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/backends/framebuffer.h"

namespace kit {

inline void FrameToArgb(const Framebuffer& frame, uint32_t* out) {
  std::array<uint32_t, 16> lut{};
  for (size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | kPalette[i];
  for (size_t i = 0; i < frame.pixels.size(); ++i) out[i] = lut[frame.pixels[i] & 15];
}

}  // namespace kit
