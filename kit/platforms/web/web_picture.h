#pragma once
// The page's picture: the frame's colour indices as canvas pixels, scaled to the page's canvas by
// the kit's sharp scaler (as the window scales them) and put there as they are.
//
// Limitations: only the rectangle around what changed is scaled and sent, so a picture changed at
// two far corners sends everything between them; a hidden page gets the picture unscaled, and the
// whole of it scaled once it is shown again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"

namespace kit {

// A colour index as a canvas pixel: bytes R, G, B, A in memory order (little-endian 0xAABBGGRR).
uint32_t CanvasColour(uint8_t index);

class WebPicture {
 public:
  WebPicture();
  ~WebPicture();
  WebPicture(const WebPicture&) = delete;
  WebPicture& operator=(const WebPicture&) = delete;

  // Sends what changed since the last frame; true when anything did.
  bool Show(const Framebuffer& frame);
  // Scales and sends the whole picture again: the canvas has a new size, or the page is shown again.
  void Repaint();

 private:
  // Sends the picture's pixels x1..x2, y1..y2 (inclusive), and, unless the page is hidden, what
  // they show on the canvas.
  void Send(int x1, int y1, int x2, int y2);

  // The picture's pixels and colour indices as the page has them. Left as they come, not cleared:
  // the first Show writes every pixel, and nothing reads them before (clearing them, and the scaled
  // part below, took a few milliseconds of the page's start).
  std::unique_ptr<uint32_t[]> rgba_{new uint32_t[kScreenWidth * kScreenHeight]};
  std::unique_ptr<uint8_t[]> shown_{new uint8_t[kScreenWidth * kScreenHeight]};
  bool shownOnce_ = false;
  std::array<uint32_t, kScreenHeight> rowChanges_{};  // the frame's row counts when last looked at
  SharpScaler scaler_;
  std::unique_ptr<uint32_t[]> part_;  // the scaled pixels last sent, room for partSize_
  size_t partSize_ = 0;
  int canvasW_ = 0, canvasH_ = 0;
  bool stale_ = true;  // the canvas does not show the picture: scale all of it next time
};

}  // namespace kit
