#include "tools/replay/results_command.h"

#include <string>
#include <utility>
#include <vector>

#include "kit/session/results_table.h"
#include "tools/replay/gallery_command.h"

namespace replay {

int RunResults(std::vector<std::string> files, const std::string& out, const std::string& tool) {
  return WriteClassRun(std::move(files), out, tool,
                       {kit::session::ResultsTableStart(), &kit::session::ResultsRow, "", Made::kRows, true});
}

}  // namespace replay
