#pragma once
// Runs drawing code as a tiny program on the headless backend and hands back the screen.

#include <functional>

#include "kit/backends/framebuffer.h"
#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"

namespace kit_test {

inline kit::Framebuffer Draw(const std::function<void()>& body, kit::HeadlessOptions options = {}) {
  kit::HeadlessBackend backend(options);
  kit::Framebuffer out;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    body();
    out = kit::Screen();
  });
  return out;
}

inline int Count(const kit::Framebuffer& f, int colour) {
  int n = 0;
  for (uint8_t p : f.pixels) n += p == colour ? 1 : 0;
  return n;
}

}  // namespace kit_test
