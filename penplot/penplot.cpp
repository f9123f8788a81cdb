#include "penplot/penplot.h"

#include "common/graphics.h"
#include "common/keyboard.h"

namespace penplot {

// Stand-in until the program is built: an empty screen that Esc closes.
void Run() {
  kit::InitGraph(0, 0, "");
  while (kit::ReadKey() != kit::kEsc) {
  }
}

}  // namespace penplot
