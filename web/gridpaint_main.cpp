#include "common/web_backend.h"
#include "gridpaint/gridpaint.h"

int main() { return kit::RunWebProgram(gridpaint::Run); }
