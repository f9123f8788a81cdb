/*
 * Hands hanoi::Run to the window runner and returns its result as the exit status.
 */
#include "kit/platforms/sdl/window_main.h"
#include "programs/hanoi/hanoi.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram({"hanoi", hanoi::kRussianName, hanoi::Run}, argc, argv);
}
