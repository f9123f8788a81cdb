// The one module of the five pages: each page names its program (body data-program) and this
// runs it, so that a browser fetches and keeps the kit's code once for all five.
#include <cstdio>
#include <string>

#include "kit/platforms/web/web_backend.h"
#include "kit/platforms/web/web_recording.h"
#include "programs/flowtrace/flowtrace.h"
#include "programs/gridpaint/gridpaint.h"
#include "programs/hanoi/hanoi.h"
#include "programs/penplot/penplot.h"
#include "programs/plusminus/plusminus.h"

namespace {

struct Program {
  const char* name;
  void (*run)();
};

constexpr Program kPrograms[] = {
    {"flowtrace", flowtrace::Run}, {"hanoi", hanoi::Run},     {"plusminus", plusminus::Run},
    {"gridpaint", gridpaint::Run}, {"penplot", penplot::Run},
};

}  // namespace

int main() {
  const std::string name = kit::PageProgram();
  for (const Program& p : kPrograms) {
    if (name == p.name) return kit::RunWebProgram(p.run);
  }
  std::fprintf(stderr, "This module holds no program named %s\n", name.c_str());
  return 1;
}
