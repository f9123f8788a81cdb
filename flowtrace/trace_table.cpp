// Stand-ins until the trace table editor is built.
#include "flowtrace/flowtrace.h"

namespace flowtrace {

void Flowtrace::EditTraceTable() { TableVisited = true; }
void Flowtrace::DrawCellFrame(int, int, int) {}
void Flowtrace::PickCellByMouse(int, int, int, int) {}
void Flowtrace::ClearCurrentCell() {}

}  // namespace flowtrace
