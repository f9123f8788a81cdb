#pragma once
// The page's picture: the frame's colour indices as canvas pixels, sent to the page's canvas.
//
// Limitations: only the rectangle around what changed goes to the canvas, so a picture changed at
// two far corners sends everything between them.

#include <cstdint>
#include <vector>

#include "kit/graphics/framebuffer.h"

namespace kit {

class WebPicture {
 public:
  // Sends what changed since the last frame; true when anything did.
  bool Show(const Framebuffer& frame);

 private:
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  std::vector<uint8_t> shown_ = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);  // indices on the page
  bool shownOnce_ = false;
};

}  // namespace kit
