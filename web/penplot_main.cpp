#include "common/web_backend.h"
#include "penplot/penplot.h"

int main() { return kit::RunWebProgram(penplot::Run); }
