#include "kit/backends/web_backend.h"
#include "programs/plusminus/plusminus.h"

int main() { return kit::RunWebProgram(plusminus::Run); }
