// The kit's sharp scaler alone, a few kilobytes of WebAssembly: the page shows a program's first
// picture with it while the programs' module is still on its way, in the very pixels the module
// then shows (web/first_picture.js).
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"

namespace {

uint32_t g_picture[kit::kScreenWidth * kit::kScreenHeight];
std::vector<uint32_t> g_out;
kit::SharpScaler g_scaler;

}  // namespace

// Where the page puts the picture's 640x480 pixels, bytes R, G, B, A as a canvas has them.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t* kit_first_picture() { return g_picture; }

// The picture scaled to w x h, as the programs' module scales its first picture (whole).
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t* kit_first_scale(int w, int h) {
  g_out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  g_scaler.ScalePart(g_picture, w, h, {0, 0, w, h}, g_out.data(), w);
  return g_out.data();
}
