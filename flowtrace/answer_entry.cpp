// Stand-in until the answer entry is built.
#include "flowtrace/flowtrace.h"

namespace flowtrace {

void Flowtrace::EnterAnswer() { AnswerEntered = true; }

}  // namespace flowtrace
