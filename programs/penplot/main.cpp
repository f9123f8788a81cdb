/*
 * Hands penplot::Run to the window runner and returns its result as the exit status.
 */
#include "kit/platforms/sdl/window_main.h"
#include "programs/penplot/penplot.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram({"penplot", penplot::kRussianName, penplot::Run}, argc, argv);
}
