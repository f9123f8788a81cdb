/*
 * Hands the program's name, Russian title and entry function to the window runner.
 */
#include "kit/platforms/sdl/window_main.h"
#include "programs/plusminus/plusminus.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram({"plusminus", plusminus::kRussianName, plusminus::Run}, argc, argv);
}
