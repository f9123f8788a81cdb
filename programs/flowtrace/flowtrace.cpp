/*
 * Wraps the trainer's member loop in a free function needing no object.
 */
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

void Run() {
  Flowtrace program;
  program.Run();
}

}  // namespace flowtrace
