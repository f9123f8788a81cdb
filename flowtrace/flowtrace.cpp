#include "flowtrace/flowtrace.h"

#include "common/graphics.h"
#include "common/keyboard.h"

namespace flowtrace {

// Stand-in until the program is built: an empty screen that Esc closes.
void Run() {
  kit::InitGraph(0, 0, "");
  while (kit::ReadKey() != kit::kEsc) {
  }
}

}  // namespace flowtrace
