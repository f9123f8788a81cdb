#include "plusminus/plusminus.h"
#include "common/web_backend.h"

int main() { return kit::RunWebProgram(plusminus::Run); }
