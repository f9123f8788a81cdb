#include "kit/backends/web_backend.h"
#include "programs/flowtrace/flowtrace.h"

int main() { return kit::RunWebProgram(flowtrace::Run); }
