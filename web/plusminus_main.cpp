/*
 * Runs plusminus in the browser through the kit's web backend.
 */
#include "kit/platforms/web/web_backend.h"
#include "programs/plusminus/plusminus.h"

int main() { return kit::RunWebProgram(plusminus::Run); }
