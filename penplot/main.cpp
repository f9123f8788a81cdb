/*
 * Runs the pen plotter's entry function on an SDL backend and returns the runner's exit code.
 */
#include "penplot/penplot.h"
#include "common/platform.h"
#include "common/sdl_backend.h"

int main() {
  kit::SdlBackend backend("penplot");
  return kit::RunProgram(backend, penplot::Run);
}
