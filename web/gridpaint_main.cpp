#include "gridpaint/gridpaint.h"
#include "common/web_backend.h"

int main() { return kit::RunWebProgram(gridpaint::Run); }
