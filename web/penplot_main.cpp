/*
 * Runs penplot in the browser through the kit's web backend.
 */
#include "kit/platforms/web/web_backend.h"
#include "programs/penplot/penplot.h"

int main() { return kit::RunWebProgram(penplot::Run); }
