#include "tools/replay/programs.h"

#include <array>
#include <utility>

#include "programs/flowtrace/flowtrace.h"
#include "programs/gridpaint/gridpaint.h"
#include "programs/hanoi/hanoi.h"
#include "programs/penplot/penplot.h"
#include "programs/plusminus/plusminus.h"

namespace replay {

ProgramEntry FindProgram(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, ProgramEntry>, 5> kPrograms = {{
      {"flowtrace", &flowtrace::Run},
      {"hanoi", &hanoi::Run},
      {"plusminus", &plusminus::Run},
      {"gridpaint", &gridpaint::Run},
      {"penplot", &penplot::Run},
  }};
  for (const auto& [n, entry] : kPrograms) {
    if (n == name) return entry;
  }
  return nullptr;
}

// Written out by hand in the order of kPrograms, so a program added to or renamed in the table has
// to be changed here too.
const char* ProgramNames() { return "flowtrace, hanoi, plusminus, gridpaint, penplot"; }

}  // namespace replay
