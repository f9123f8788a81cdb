#include "kit/backends/platform.h"

#include "kit/graphics/graphics_state.h"
#include "kit/input/mouse_driver.h"
#include "kit/text/glyph_font.h"

namespace kit {

namespace {
Backend* g_backend = nullptr;
Framebuffer g_screen;
uint64_t g_lastPresent = 0;
bool g_presentedOnce = false;
constexpr uint64_t kFrameMs = 16;
}  // namespace

namespace {
// Attaches a backend for one run and detaches it however the run ends (a test runner may end it
// with an exception of its own).
class AttachedBackend {
 public:
  explicit AttachedBackend(Backend& backend) : previous_(g_backend) { g_backend = &backend; }
  ~AttachedBackend() {
    g_backend->Tone(0);
    g_backend = previous_;
  }
  AttachedBackend(const AttachedBackend&) = delete;
  AttachedBackend& operator=(const AttachedBackend&) = delete;

 private:
  Backend* previous_;
};
}  // namespace

int RunProgram(Backend& backend, const std::function<void()>& body) {
  AttachedBackend attached(backend);
  // The rows' counts go on from the last picture's, so that a driver comparing them with those it
  // last showed takes every row of the new picture as changed.
  const auto rowChanges = g_screen.rowChanges;
  g_screen = Framebuffer{};
  for (size_t y = 0; y < rowChanges.size(); ++y) g_screen.rowChanges[y] = rowChanges[y] + 1;
  g_presentedOnce = false;
  g_lastPresent = 0;
  ResetGraphicsState();
  SetGlyphVariant(GlyphVariant::Standard);
  SetRandSeedForNewProgram();
  try {
    MouseDriverStartup();
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

Backend& CurrentBackend() { return *g_backend; }
bool HasBackend() { return g_backend != nullptr; }

Framebuffer& Screen() { return g_screen; }

void DrawingPoint() {
  if (g_backend != nullptr) g_backend->Drawing();
}

void PresentIfChanged(bool throttle) {
  if (!g_screen.changed || !GraphicsOpen()) return;
  uint64_t now = g_backend->Millis();
  if (throttle && g_presentedOnce && now - g_lastPresent < kFrameMs) return;
  g_backend->Present(g_screen);
  g_screen.changed = false;
  g_lastPresent = now;
  g_presentedOnce = true;
}

}  // namespace kit
