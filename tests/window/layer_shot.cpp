#include "tests/window/layer_shot.h"

#include <SDL.h>

#include <memory>

#include <gtest/gtest.h>

#include "kit/platforms/sdl/sdl_picture.h"

namespace window_test {

std::vector<uint32_t> SurfacePixels(const void* pixels, int pitch, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(y * w + x)] = row[x] & 0xFFFFFFu;
  }
  return out;
}

std::vector<uint32_t> LayerShot(int w, int h, const kit::Framebuffer& frame, const Overlays& overlays,
                                bool wholeFactors) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  EXPECT_NE(surface, nullptr);
  if (surface == nullptr) return {};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  EXPECT_NE(renderer, nullptr);
  std::vector<uint32_t> out;
  if (renderer != nullptr) {
    {
      kit::sdl::PictureLayer picture(wholeFactors);
      std::string reason;
      EXPECT_TRUE(picture.Attach(renderer, reason)) << reason;
      picture.SetFrame(frame);
      picture.SetNotice(overlays.notice);
      picture.SetMark(overlays.mark);
      if (overlays.target != nullptr)
        picture.SetTarget(std::make_shared<const kit::sdl::TargetSource>(*overlays.target));
      picture.SetTargetOver(overlays.targetOver);
      picture.Draw();
      SDL_RenderPresent(renderer);
    }
    out = SurfacePixels(surface->pixels, surface->pitch, w, h);
    SDL_DestroyRenderer(renderer);
  }
  SDL_FreeSurface(surface);
  return out;
}

}  // namespace window_test
