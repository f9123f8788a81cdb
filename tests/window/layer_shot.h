#pragma once
// What the window shows, drawn through its own PictureLayer on a software surface of any size: the
// picture, a task's target, the notice and the mark, as 0xRRGGBB pixels row by row.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/platforms/sdl/task_target.h"

namespace window_test {

struct Overlays {
  std::string notice;
  std::string mark;
  const kit::sdl::TargetSource* target = nullptr;  // a task's, beside the picture or over it
  bool targetOver = false;
};

std::vector<uint32_t> LayerShot(int w, int h, const kit::Framebuffer& frame, const Overlays& overlays = {},
                                bool wholeFactors = false);

// The surface's pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> SurfacePixels(const void* pixels, int pitch, int w, int h);

}  // namespace window_test
