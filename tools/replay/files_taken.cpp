#include "tools/replay/files_taken.h"

#include "kit/session/translation.h"

namespace replay {

using kit::session::_n;
using kit::session::Fill;

std::string FilesTakenLine(Made made, unsigned long taken, unsigned long refused) {
  const std::string count = std::to_string(taken);
  std::string line = made == Made::kCards ? Fill(_n("%d file became a card", "%d files became cards", taken), {count})
                                          : Fill(_n("%d file became a row", "%d files became rows", taken), {count});
  if (refused > 0) {
    line += ", " + Fill(_n("%d file was refused", "%d files were refused", refused), {std::to_string(refused)});
  }
  return line + ".";
}

}  // namespace replay
