#include "hanoi/hanoi.h"
#include "common/web_backend.h"

int main() { return kit::RunWebProgram(hanoi::Run); }
