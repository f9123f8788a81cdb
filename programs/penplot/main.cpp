#include "common/platform.h"
#include "common/sdl_backend.h"
#include "penplot/penplot.h"

int main() {
  kit::SdlBackend backend("penplot");
  return kit::RunProgram(backend, penplot::Run);
}
