// What showing a frame costs the window, without a window: the picture scaled to a full screen,
// alone and through SDL's software renderer drawing into a surface of the screen's size (the
// window draws the same way; only handing the finished frame to the display is left out).
#include <SDL.h>

#include <vector>

#include <benchmark/benchmark.h>

#include "kit/backends/argb_frame.h"
#include "kit/backends/sharp_scale.h"
#include "kit/platforms/sdl/sdl_picture.h"

namespace {

kit::Framebuffer BusyFrame() {
  kit::Framebuffer frame;
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(i * 7 % 16);
  return frame;
}

// Screen sizes as arguments: the picture is what FitPicture makes of them.
void ScreenSizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({1366, 768})->Args({1280, 960})->Args({2560, 1440})->Unit(benchmark::kMicrosecond);
}

void BM_SharpScale(benchmark::State& state) {
  const kit::PictureRect r = kit::FitPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
  const kit::Framebuffer frame = BusyFrame();
  std::vector<uint32_t> argb(frame.pixels.size());
  kit::FrameToArgb(frame, argb.data());
  std::vector<uint32_t> out(static_cast<size_t>(r.w * r.h));
  kit::SharpScaler scaler;
  for (auto _ : state) {
    scaler.Scale(argb.data(), r.w, r.h, out.data(), r.w);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["picture_w"] = r.w;
}
BENCHMARK(BM_SharpScale)->Apply(ScreenSizes);

// A new frame shown full screen: colours to ARGB, scaled, the bars cleared, copied to the screen.
void BM_FullScreenPresent(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::string reason;
  {
    kit::sdl::PictureLayer picture(false);
    if (renderer == nullptr || !picture.Attach(renderer, reason)) {
      state.SkipWithError("no software renderer");
    } else {
      const kit::Framebuffer frame = BusyFrame();
      picture.SetPointerVisible(true);
      for (auto _ : state) {
        picture.SetFrame(frame);
        picture.Draw();
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(surface->pixels);
      }
    }
  }
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (surface != nullptr) SDL_FreeSurface(surface);
}
BENCHMARK(BM_FullScreenPresent)->Apply(ScreenSizes);

}  // namespace
