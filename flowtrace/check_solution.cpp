// Stand-ins until checking is built.
#include "flowtrace/flowtrace.h"

namespace flowtrace {

bool Flowtrace::TraceTableCorrect() { return false; }
void Flowtrace::CheckSolution() {}

}  // namespace flowtrace
