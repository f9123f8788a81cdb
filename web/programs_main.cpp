// The one module of the five programs: each page names its program (body data-program) and this
// runs it, so that a browser fetches and keeps the kit's code once for all five.
#include <cstdio>
#include <string>

#include "kit/platforms/web/web_backend.h"
#include "kit/platforms/web/web_recording.h"
#include "programs/programs.h"

int main() {
  const std::string name = kit::PageProgram();
  if (const replay::ProgramEntry program = replay::FindProgram(name)) return kit::RunWebProgram(program);
  // fputs, not printf: formatting would bring kilobytes of number printing into the module.
  std::fputs(("This module holds no program named " + name + "\n").c_str(), stderr);
  return 1;
}
