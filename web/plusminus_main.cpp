#include "common/web_backend.h"
#include "plusminus/plusminus.h"

int main() { return kit::RunWebProgram(plusminus::Run); }
