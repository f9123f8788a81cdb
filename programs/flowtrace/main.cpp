/*
 * Hands the trainer to the kit's window runner, whose result becomes the exit status.
 */
#include "kit/platforms/sdl/window_main.h"
#include "programs/flowtrace/flowtrace.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram(
      {.name = "flowtrace", .title = flowtrace::kRussianName, .body = flowtrace::Run, .showsVariant = true}, argc,
      argv);
}
