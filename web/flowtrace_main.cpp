/*
 * Runs flowtrace in the browser through the kit's web backend.
 */
#include "kit/platforms/web/web_backend.h"
#include "programs/flowtrace/flowtrace.h"

int main() { return kit::RunWebProgram(flowtrace::Run); }
