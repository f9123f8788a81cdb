/*
 * Hands the program's names and its Run to kit's window runner.
 */
#include "kit/platforms/sdl/window_main.h"
#include "programs/gridpaint/gridpaint.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram({"gridpaint", gridpaint::kRussianName, gridpaint::Run}, argc, argv);
}
