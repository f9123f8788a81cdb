#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "programs/gridpaint/gridpaint.h"

int main() {
  kit::SdlBackend backend("gridpaint");
  return kit::RunProgram(backend, gridpaint::Run);
}
