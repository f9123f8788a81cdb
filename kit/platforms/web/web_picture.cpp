#include "kit/platforms/web/web_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>

// clang-format off
EM_JS(void, kit_web_present, (const unsigned char* rgba, int x, int y, int w, int h), {
  KitPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), x, y, w, h);
});
// clang-format on

namespace kit {

namespace {

// Whether two rows hold the same indices, eight at a time: the module's memcmp goes byte by byte,
// and a page showing a blinking prompt compares the whole picture twenty times a second.
bool SameRow(const uint8_t* a, const uint8_t* b) {
  static_assert(kScreenWidth % 8 == 0);
  for (int x = 0; x < kScreenWidth; x += 8) {
    uint64_t u = 0, v = 0;
    std::memcpy(&u, a + x, sizeof u);
    std::memcpy(&v, b + x, sizeof v);
    if (u != v) return false;
  }
  return true;
}

}  // namespace

bool WebPicture::Show(const Framebuffer& frame) {
  // Canvas pixels are bytes R, G, B, A in memory order: little-endian 0xAABBGGRR.
  std::array<uint32_t, 16> lut{};
  for (size_t i = 0; i < lut.size(); ++i) {
    const uint32_t rgb = kPalette[i];
    lut[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  // Only the rectangle that changed goes to the canvas: a blinking prompt then costs the browser
  // a few rows, not the whole picture. Programs in a menu redraw the same pixels on every pass, so
  // unchanged rows are skipped whole.
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const size_t row = static_cast<size_t>(y * kScreenWidth);
    const uint8_t* now = frame.pixels.data() + row;
    uint8_t* before = shown_.data() + row;
    if (shownOnce_ && SameRow(now, before)) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t index = now[x] & 15;
      if (index == before[x] && shownOnce_) continue;
      before[x] = index;
      rgba_[row + static_cast<size_t>(x)] = lut[index];
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
      y1 = std::min(y1, y);
      y2 = std::max(y2, y);
    }
  }
  shownOnce_ = true;
  if (x2 < 0) return false;
  kit_web_present(reinterpret_cast<const unsigned char*>(rgba_.data()), x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  return true;
}

}  // namespace kit
