#include "common/web_backend.h"
#include "flowtrace/flowtrace.h"

int main() { return kit::RunWebProgram(flowtrace::Run); }
