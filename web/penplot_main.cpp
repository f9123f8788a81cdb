#include "penplot/penplot.h"
#include "common/web_backend.h"

int main() { return kit::RunWebProgram(penplot::Run); }
