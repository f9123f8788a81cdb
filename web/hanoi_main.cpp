/*
 * Runs hanoi in the browser through the kit's web backend.
 */
#include "kit/platforms/web/web_backend.h"
#include "programs/hanoi/hanoi.h"

int main() { return kit::RunWebProgram(hanoi::Run); }
