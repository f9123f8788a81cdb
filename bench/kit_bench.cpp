// The kit's hot drawing operations, each over the whole screen.
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit/backends/argb_frame.h"
#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"

namespace {

// Drawing needs an attached backend and open graphics, as inside a program.
void InProgram(const std::function<void()>& body) {
  kit::HeadlessBackend backend;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    body();
  });
}

void BM_FloodFillFullScreen(benchmark::State& state) {
  const int pattern = static_cast<int>(state.range(0));
  InProgram([&] {
    kit::SetFillStyle(pattern, 14);
    for (auto _ : state) {
      // The screen has no border pixel, so every fill covers all of it again.
      kit::FloodFill(320, 240, 15);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
  });
}
BENCHMARK(BM_FloodFillFullScreen)
    ->Arg(kit::EmptyFill)
    ->Arg(kit::SolidFill)
    ->Arg(kit::WideDotFill)
    ->Arg(kit::CloseDotFill)
    ->Unit(benchmark::kMicrosecond);

// 481 lines across the whole width, the last one clipped below the screen.
void BM_FullWidthLines(benchmark::State& state) {
  const int thickness = static_cast<int>(state.range(0));
  InProgram([&] {
    kit::SetLineStyle(kit::SolidLn, 0, thickness);
    int colour = 0;
    for (auto _ : state) {
      kit::SetColor(++colour);
      for (int y = 0; y <= 480; ++y) kit::Line(0, y, 639, y);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 481);
  });
}
BENCHMARK(BM_FullWidthLines)->Arg(kit::NormWidth)->Arg(kit::ThickWidth)->Unit(benchmark::kMicrosecond);

// A fan of 481 slanted lines from one corner, the case Bresenham's steps matter for.
void BM_DiagonalLines(benchmark::State& state) {
  const int thickness = static_cast<int>(state.range(0));
  InProgram([&] {
    kit::SetLineStyle(kit::SolidLn, 0, thickness);
    int colour = 0;
    for (auto _ : state) {
      kit::SetColor(++colour);
      for (int y = 0; y <= 480; ++y) kit::Line(0, 0, 639, y);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 481);
  });
}
BENCHMARK(BM_DiagonalLines)->Arg(kit::NormWidth)->Arg(kit::ThickWidth)->Unit(benchmark::kMicrosecond);

// 239 concentric circles, radius 1 to 239, filling the screen's height.
void BM_Circles(benchmark::State& state) {
  const int thickness = static_cast<int>(state.range(0));
  InProgram([&] {
    kit::SetLineStyle(kit::SolidLn, 0, thickness);
    int colour = 0;
    for (auto _ : state) {
      kit::SetColor(++colour);
      for (int r = 1; r < 240; ++r) kit::Circle(320, 240, r);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 239);
  });
}
BENCHMARK(BM_Circles)->Arg(kit::NormWidth)->Arg(kit::ThickWidth)->Unit(benchmark::kMicrosecond);

// A screen full of 8x8 text: 60 lines of 80 characters at size 1, 30 of 40 at size 2.
void BM_OutTextXYFullScreen(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  InProgram([&] {
    kit::SetTextStyle(0, 0, size);
    std::vector<uint8_t> bytes;
    bytes.reserve(80);
    for (int i = 0; i < 80 / size; ++i) bytes.push_back(static_cast<uint8_t>(32 + (i * 7) % 224));
    const kit::Text line =
        kit::Text::FromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    int colour = 0;
    for (auto _ : state) {
      kit::SetColor(++colour);
      for (int row = 0; row < 60 / size; ++row) kit::OutTextXY(0, row * 8 * size, line);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * (60 / size) * (80 / size));  // characters
  });
}
BENCHMARK(BM_OutTextXYFullScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What an animation step over the whole screen costs: save it, XOR it on and off again.
void BM_GetImageAndTwoXorPuts(benchmark::State& state) {
  InProgram([&] {
    kit::SetFillStyle(kit::CloseDotFill, 12);
    kit::Bar(0, 0, 639, 479);
    for (auto _ : state) {
      kit::SavedImage image;
      kit::GetImage(0, 0, 639, 479, image);
      kit::PutImage(0, 0, image, kit::XorPut);
      kit::PutImage(0, 0, image, kit::XorPut);
      benchmark::DoNotOptimize(kit::Screen().pixels.data());
    }
  });
}
BENCHMARK(BM_GetImageAndTwoXorPuts)->Unit(benchmark::kMicrosecond);

// The window backend's part of showing a frame: colour indices to ARGB for the texture.
void BM_PresentConversion(benchmark::State& state) {
  kit::Framebuffer frame;
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint8_t>(i * 7 % 16);
  std::vector<uint32_t> argb(frame.pixels.size());
  for (auto _ : state) {
    kit::FrameToArgb(frame, argb.data());
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentConversion)->Unit(benchmark::kMicrosecond);

}  // namespace
