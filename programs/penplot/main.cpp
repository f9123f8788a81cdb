#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "programs/penplot/penplot.h"

int main() {
  kit::SdlBackend backend("penplot");
  return kit::RunProgram(backend, penplot::Run);
}
