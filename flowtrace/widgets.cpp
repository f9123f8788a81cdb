// Stand-ins until the widgets are drawn.
#include "flowtrace/flowtrace.h"

namespace flowtrace {

// With these empty bodies callers link and run straight through: nothing is drawn, no time passes
// and no member changes, whatever the arguments.
void Flowtrace::DrawPanel(int, int, int, int) {}
void Flowtrace::DrawMenuButton(int, int, int, int, int) {}
void Flowtrace::DrawMenuSelection(int, int, int, int) {}
void Flowtrace::AnimateButtonPress(int, int, int, int, int) {}
void Flowtrace::DrawMenuLabels(int, int, int) {}
void Flowtrace::DrawTracePanel(int, int, int, int, int, int) {}
void Flowtrace::ResetTracePanel() {}

}  // namespace flowtrace
