#include "kit/platforms/sdl/window_main.h"
#include "programs/flowtrace/flowtrace.h"

int main(int argc, char** argv) {
  return kit::RunWindowProgram({"flowtrace", "Блок-схемы", flowtrace::Run}, argc, argv);
}
