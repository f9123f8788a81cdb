#include "kit/state/kit_state.h"

namespace kit {

KitState detail::kitState;

namespace {
constexpr uint64_t kFrameMs = 16;
KitState& g_kit = detail::kitState;
}  // namespace

void ResetState() {
  Backend* const backend = g_kit.backend;
  const auto rowChanges = g_kit.screen.rowChanges;
  g_kit = KitState{};
  g_kit.backend = backend;
  for (size_t y = 0; y < rowChanges.size(); ++y) g_kit.screen.rowChanges[y] = rowChanges[y] + 1;
}

void DrawingPoint() {
  if (g_kit.backend != nullptr) g_kit.backend->Drawing();
}

void PresentIfChanged(bool throttle) {
  if (!g_kit.screen.changed || !g_kit.graphics.open) return;
  uint64_t now = g_kit.backend->Millis();
  if (throttle && g_kit.presentedOnce && now - g_kit.lastPresent < kFrameMs) return;
  g_kit.backend->Present(g_kit.screen);
  g_kit.screen.changed = false;
  g_kit.lastPresent = now;
  g_kit.presentedOnce = true;
}

}  // namespace kit
