#include "flowtrace/flowtrace.h"
#include "common/web_backend.h"

int main() { return kit::RunWebProgram(flowtrace::Run); }
