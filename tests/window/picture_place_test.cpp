// The picture's place on the screen as the window draws it: the largest 4:3 rectangle (or whole
// multiple) that fits, centred, black around it; a margin of an odd number of pixels leaves its
// extra pixel on the right or below. The pointer is mapped by the same rectangle (FitPicture).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "tests/window/layer_shot.h"

namespace {

// The smallest rectangle holding every pixel that is not black.
kit::PictureRect Lit(const std::vector<uint32_t>& shown, int w, int h) {
  int x1 = w, y1 = h, x2 = -1, y2 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (shown[static_cast<size_t>(y * w + x)] == 0) continue;
      x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
  }
  return x2 < 0 ? kit::PictureRect{} : kit::PictureRect{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}

TEST(PicturePlace, CentredOnEvenAndOddMargins) {
  struct Row {
    int w, h;
    bool wholeFactors;
    kit::PictureRect picture;
  };
  const Row rows[] = {
      {1366, 768, false, {171, 0, 1024, 768}},  // 342 across
      {1365, 768, false, {170, 0, 1024, 768}},  // 341 across
      {1367, 771, false, {169, 0, 1028, 771}},  // 339 across
      {1024, 768, false, {0, 0, 1024, 768}},    // none
      {1024, 769, false, {0, 0, 1024, 768}},    // 1 down
      {1024, 771, false, {0, 1, 1024, 768}},    // 3 down
      {1280, 1025, false, {0, 32, 1280, 960}},  // 65 down
      {1280, 1024, true, {0, 32, 1280, 960}},   // 64 down, a whole multiple
      {801, 603, true, {80, 61, 640, 480}},     // 161 across and 123 down, a whole multiple
      {802, 604, true, {81, 62, 640, 480}},     // 162 and 124
  };
  kit::Framebuffer white;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) white.Set(x, y, 15);
  }
  for (const Row& row : rows) {
    const std::string name = std::to_string(row.w) + "x" + std::to_string(row.h);
    const kit::PictureRect drawn = Lit(window_test::LayerShot(row.w, row.h, white, {}, row.wholeFactors), row.w, row.h);
    const auto text = [](const kit::PictureRect& r) {
      return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    EXPECT_EQ(drawn, row.picture) << name << ": drawn at " << text(drawn);
    EXPECT_EQ(kit::FitPicture(row.w, row.h, row.wholeFactors), row.picture) << name << ": the pointer's rectangle";
  }
}

}  // namespace
