#include "kit/platforms/web/web_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

// clang-format off
EM_JS(void, kit_web_present, (const unsigned char* rgba, int x, int y, int w, int h,
                              const unsigned char* part, int px, int py, int pw, int ph), {
  KitPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), x, y, w, h,
                  HEAPU8.subarray(part, part + pw * ph * 4), px, py, pw, ph);
});
// The canvas's size in device pixels, or 0 x 0 while the page is hidden.
EM_JS(void, kit_web_canvas_size, (int* out), {
  const size = KitPage.canvasSize();
  HEAP32[out >> 2] = size[0];
  HEAP32[(out >> 2) + 1] = size[1];
});
// clang-format on

namespace kit {

namespace {

WebPicture* g_picture = nullptr;  // the page's, for the page's own calls

}  // namespace

uint32_t CanvasColour(uint8_t index) {
  const uint32_t rgb = kPalette[index & 15];
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

WebPicture::WebPicture() { g_picture = this; }

WebPicture::~WebPicture() {
  if (g_picture == this) g_picture = nullptr;
}

bool WebPicture::Show(const Framebuffer& frame) {
  std::array<uint32_t, 16> lut{};
  for (size_t i = 0; i < lut.size(); ++i) lut[i] = CanvasColour(static_cast<uint8_t>(i));
  const uint8_t* pixels = frame.pixels.data();
  if (!shownOnce_) {
    // The first picture goes whole, with nothing to compare it with.
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
      shown_[i] = pixels[i] & 15;
      rgba_[i] = lut[shown_[i]];
    }
    shownOnce_ = true;
    rowChanges_ = frame.rowChanges;
    Send(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    return true;
  }
  // Only the rectangle that changed goes to the canvas: a blinking prompt then costs the browser
  // a few rows, not the whole picture. Only the rows with pixels changed since the last frame are
  // looked at (a row may have changed back), and of those only their changed span.
  int x1 = kScreenWidth, y1 = kScreenHeight, x2 = -1, y2 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto r = static_cast<size_t>(y);
    if (frame.rowChanges[r] == rowChanges_[r]) continue;
    rowChanges_[r] = frame.rowChanges[r];
    const size_t row = static_cast<size_t>(y * kScreenWidth);
    const uint8_t* now = pixels + row;
    uint8_t* before = shown_.get() + row;
    int first = 0, last = kScreenWidth - 1;
    while (first <= last && (now[first] & 15) == before[first]) ++first;
    if (first > last) continue;
    while ((now[last] & 15) == before[last]) --last;
    for (int x = first; x <= last; ++x) {
      before[x] = now[x] & 15;
      rgba_[row + static_cast<size_t>(x)] = lut[before[x]];
    }
    x1 = std::min(x1, first);
    x2 = std::max(x2, last);
    y1 = std::min(y1, y);
    y2 = y;
  }
  if (x2 < 0) return false;
  Send(x1, y1, x2, y2);
  return true;
}

void WebPicture::Repaint() {
  if (!shownOnce_) return;  // nothing drawn yet: the canvas is black as the picture
  stale_ = true;
  Send(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void WebPicture::Send(int x1, int y1, int x2, int y2) {
  std::array<int, 2> size{};
  kit_web_canvas_size(size.data());
  PictureRect part{};
  if (size[0] > 0 && size[1] > 0) {
    if (size[0] != canvasW_ || size[1] != canvasH_) stale_ = true;
    canvasW_ = size[0];
    canvasH_ = size[1];
    part = stale_ ? PictureRect{0, 0, canvasW_, canvasH_} : scaler_.Touching(canvasW_, canvasH_, x1, y1, x2, y2);
    const size_t pixels = static_cast<size_t>(std::max(part.w, 0)) * static_cast<size_t>(std::max(part.h, 0));
    if (pixels > partSize_) {
      part_.reset(new uint32_t[pixels]);  // all of it written below
      partSize_ = pixels;
    }
    scaler_.ScalePart(rgba_.get(), canvasW_, canvasH_, part, part_.get(), part.w);
    stale_ = false;
  } else {
    stale_ = true;  // hidden: scaled once shown again
  }
  kit_web_present(reinterpret_cast<const unsigned char*>(rgba_.get()), x1, y1, x2 - x1 + 1, y2 - y1 + 1,
                  reinterpret_cast<const unsigned char*>(part_.get()), part.x, part.y, part.w, part.h);
}

}  // namespace kit

// The page's canvas has a new size, or the page is shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_repaint() {
  if (kit::g_picture != nullptr) kit::g_picture->Repaint();
}
