#include "common/web_backend.h"
#include "hanoi/hanoi.h"

int main() { return kit::RunWebProgram(hanoi::Run); }
