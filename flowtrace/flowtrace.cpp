#include "flowtrace/flowtrace.h"

#include "common/graphics.h"
#include "common/keyboard.h"

namespace flowtrace {

void Run() {
  Flowtrace program;
  program.Run();
}

// Stand-in until the program is built: an empty screen that Esc closes.
void Flowtrace::Run() {
  kit::InitGraph(0, 0, "");
  while (kit::ReadKey() != kit::kEsc) {
  }
}

}  // namespace flowtrace
