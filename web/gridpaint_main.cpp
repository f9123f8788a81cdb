/*
 * Runs gridpaint in the browser through the kit's web backend.
 */
#include "kit/platforms/web/web_backend.h"
#include "programs/gridpaint/gridpaint.h"

int main() { return kit::RunWebProgram(gridpaint::Run); }
