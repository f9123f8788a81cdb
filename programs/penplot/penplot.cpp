/*
 * Runs one session on a fresh Plotter that lives as long as the call.
 */
#include "programs/penplot/penplot.h"

#include "programs/penplot/plotter.h"

namespace penplot {

void Run() {
  Plotter plotter;
  plotter.Run();
}

}  // namespace penplot
