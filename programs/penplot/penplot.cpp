#include "penplot/penplot.h"

#include "penplot/plotter.h"

namespace penplot {

void Run() {
  Plotter plotter;
  plotter.Run();
}

}  // namespace penplot
